#pragma once

#include <cstddef>
#include <cstdint>

// The grey of a colour, s = ((R * 0.3) + (G * 0.59)) + (B * 0.11), computed as
// 80-bit extended arithmetic does it (64-bit significand, every product and
// sum rounded to nearest, ties to even) and then rounded to an integer, ties to
// even. The result is the same on every compiler and CPU: the arithmetic is
// carried out exactly in integers instead of relying on long double.
int GreyOf(int red, int green, int blue);

// The greys of count pixels given as QRgb values (0xAARRGGBB, alpha ignored),
// each exactly GreyOf(red, green, blue), into greys: the same rule at a small
// fraction of the cost of a GreyOf call a pixel, for whole pictures.
void GreysOf(const std::uint32_t* pixels, std::size_t count, std::uint8_t* greys);
