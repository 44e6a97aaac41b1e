/*
 * Turns an exception pointer into text by rethrowing it and then following its nested exceptions,
 * one recursive call per cause.
 */
#include "configs/config_errors.h"

#include "engine/log/logged_call.h"

namespace corvane {

namespace {

void AppendCauses(const std::exception& error, std::string& text) {
  try {
    // Does nothing when the error carries no nested exception, which ends the recursion.
    std::rethrow_if_nested(error);
  } catch (const std::exception& cause) {
    text += "\r\n ---> ";
    text += cause.what();
    AppendCauses(cause, text);
  } catch (...) {
    text += "\r\n ---> an exception that is not a std::exception";
  }
}

}  // namespace

std::string DescribeConfigFailure(const std::exception_ptr& failure) {
  // Rethrowing a null pointer is undefined, so it is answered first.
  if (!failure) return "no failure";
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    std::string text = error.what();
    AppendCauses(error, text);
    return text;
  } catch (...) {
    return engine::DescribeException(failure);
  }
}

}  // namespace corvane
