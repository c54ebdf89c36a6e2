// Building strings by appending with operator<<: numbers as format_int writes them, narrow text
// widened one byte to one unit, wide text narrowed through the ANSI code page. Each returns its
// string for chaining; a conversion that fails appends nothing.
#pragma once

#include "platform/point.h"

#include <string>

std::u16string& operator<<(std::u16string& out, int value);
std::u16string& operator<<(std::u16string& out, const char16_t* text);
std::u16string& operator<<(std::u16string& out, std::u16string text);
std::u16string& operator<<(std::u16string& out, const char* text);

std::string& operator<<(std::string& out, int value);
std::string& operator<<(std::string& out, const char* text);
// x, one blank, y.
std::string& operator<<(std::string& out, Point point);
std::string& operator<<(std::string& out, std::u16string text);
