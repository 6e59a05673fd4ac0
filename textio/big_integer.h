// SPDX-License-Identifier: Apache-2.0
// A non-negative integer in fixed storage, for the exact decimal expansion of
// doubles. Its size bounds the largest product formed: 2^53 times 10^350 stays
// under 1250 bits, so 48 words of 32 bits (1536 bits) are enough. No heap is
// used.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>

// Holds the value as little-endian 32-bit words, of which the first size_ are in use; each
// operation keeps the top used word non-zero, so zero is exactly size_ 0.
class BigInteger {
public:
    static constexpr int capacity = 48;

    BigInteger() = default;
    // Stores the low 32 bits first and stops once the value runs out: 2^32 + 5 gives words {5, 1}
    // and size 2, while 0 leaves size 0.
    explicit BigInteger(std::uint64_t value) {
        while (value != 0) {
            words_[size_++] = static_cast<std::uint32_t>(value);
            value >>= 32;
        }
    }

    bool isZero() const { return size_ == 0; }

    void multiplySmall(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (int i = 0; i < size_; ++i) {
            // The sum cannot overflow 64 bits: (2^32-1)^2 + (2^32-1) is below 2^64.
            std::uint64_t product = static_cast<std::uint64_t>(words_[i]) * factor + carry;
            words_[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) push(static_cast<std::uint32_t>(carry));
    }

    void multiplyPowerOfTen(int exponent) {
        assert(exponent >= 0);
        static constexpr std::uint32_t powers[] = {1,      10,      100,      1000,      10000,
                                                   100000, 1000000, 10000000, 100000000, 1000000000};
        // 10^9 is the largest power of ten that fits a 32-bit factor. An exponent of 20 is applied
        // as 10^9, 10^9 and then 10^2.
        for (; exponent >= 9; exponent -= 9) multiplySmall(powers[9]);
        if (exponent > 0) multiplySmall(powers[exponent]);
    }

    void shiftLeft(int bits) {
        assert(bits >= 0);
        if (size_ == 0) return;
        int wordShift = bits / 32, bitShift = bits % 32;
        // Leaves room for the word shift plus one carry word from the bit shift.
        assert(size_ + wordShift + 1 <= capacity);
        if (bitShift != 0) {
            std::uint32_t carry = 0;
            for (int i = 0; i < size_; ++i) {
                // bitShift is 1 to 31 here, so both shifts stay below 32 bits.
                std::uint32_t next = words_[i] >> (32 - bitShift);
                words_[i] = (words_[i] << bitShift) | carry;
                carry = next;
            }
            if (carry != 0) words_[size_++] = carry;
        }
        if (wordShift != 0) {
            // The copy moves words upward into overlapping storage, so it runs from the back.
            std::copy_backward(words_, words_ + size_, words_ + size_ + wordShift);
            std::fill(words_, words_ + wordShift, 0u);
            size_ += wordShift;
        }
    }

    // Floor division by 2^bits.
    void shiftRight(int bits) {
        assert(bits >= 0);
        int wordShift = bits / 32, bitShift = bits % 32;
        // Shifting out every used word leaves zero.
        if (wordShift >= size_) {
            size_ = 0;
            return;
        }
        std::copy(words_ + wordShift, words_ + size_, words_);
        size_ -= wordShift;
        if (bitShift != 0) {
            for (int i = 0; i < size_; ++i) {
                // The top word takes zero bits from above.
                std::uint32_t high = i + 1 < size_ ? words_[i + 1] << (32 - bitShift) : 0;
                words_[i] = (words_[i] >> bitShift) | high;
            }
        }
        trim();
    }

    // Divides in place and returns the remainder.
    std::uint32_t divideSmall(std::uint32_t divisor) {
        std::uint64_t remainder = 0;
        // Works from the top word down. The remainder is below the divisor, so each quotient fits
        // 32 bits: {10} divided by 3 leaves {3} and returns 1.
        for (int i = size_ - 1; i >= 0; --i) {
            std::uint64_t current = (remainder << 32) | words_[i];
            words_[i] = static_cast<std::uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        trim();
        return static_cast<std::uint32_t>(remainder);
    }

private:
    void push(std::uint32_t word) {
        assert(size_ < capacity);
        words_[size_++] = word;
    }
    void trim() {
        while (size_ > 0 && words_[size_ - 1] == 0) --size_;
    }

    std::uint32_t words_[capacity] = {};
    int size_ = 0;
};
