// SPDX-FileCopyrightText: 2026 The Zorvane help authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Blend.h"

namespace zh::pager {

namespace {

// Nearest integer of num / 100, halves to the even neighbour: done in integers
// so that a 50 % blend lands on the same value on every machine.
int roundedPercent(int num)
{
    int q = num / 100;
    const int rem = num % 100;
    if (rem > 50 || (rem == 50 && q % 2 != 0))
        ++q;
    return q;
}

std::uint8_t mix(std::uint8_t a, std::uint8_t b, int level)
{
    return std::uint8_t(roundedPercent(level * a + (100 - level) * b));
}

} // namespace

TColor blend(TColor a, TColor b, int level)
{
    if (level >= 100)
        return a;
    if (level <= 0)
        return b;
    const Rgb x = resolve(a), y = resolve(b);
    return rgb(mix(x.r, y.r, level), mix(x.g, y.g, level), mix(x.b, y.b, level));
}

} // namespace zh::pager
