#pragma once

// The grey of a colour, s = ((R * 0.3) + (G * 0.59)) + (B * 0.11), computed as
// 80-bit extended arithmetic does it (64-bit significand, every product and
// sum rounded to nearest, ties to even) and then rounded to an integer, ties to
// even. The result is the same on every compiler and CPU: the arithmetic is
// carried out exactly in integers instead of relying on long double.
int GreyOf(int red, int green, int blue);
