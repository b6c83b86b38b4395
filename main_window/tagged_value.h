#pragma once
// A value that may still be empty; empty computes and compares as 0.
#include <optional>

class TaggedValue {
public:
    TaggedValue() = default;
    TaggedValue(double v) : value(v) {}
    bool IsEmpty() const { return !value.has_value(); }
    double Number() const { return value.value_or(0.0); }
    int Int() const { return int(Number()); }
    operator double() const { return Number(); }

private:
    std::optional<double> value;
};
