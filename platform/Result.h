// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

// What comes of a step the program expects may be refused and reports itself (a plan file that
// does not read, a drill that cannot be saved, a folder that cannot be made): the value, or the
// Czech message that says what is wrong. The platform's own errors are exceptions instead, which
// leave the handler that met them.
template <typename T = std::monostate> class [[nodiscard]] Result {
public:
    // Success with the value.
    Result(T value)
        : m_value(std::move(value))
    {
    }
    // Success with nothing to give: Result<>{}.
    Result() requires std::is_same_v<T, std::monostate> : m_value(T{}) {}

    // The refusal, with its message.
    static Result refused(const QString &problem)
    {
        Result result{Refusal{}};
        result.m_problem = problem;
        return result;
    }

    bool ok() const { return m_value.has_value(); }
    // Only for a result that is ok().
    const T &value() const & { return *m_value; }
    T &&value() && { return std::move(*m_value); }
    // Empty for a result that is ok().
    const QString &problem() const { return m_problem; }

private:
    struct Refusal {};
    explicit Result(Refusal) {}

    std::optional<T> m_value;
    QString m_problem;
};
