#pragma once

#include <string>
#include <vector>

// Every clip name that an answer can hold, but "radio:open", which has no file: each has one clip
// per interface language under /voice/<lang>/max/<name>.mp3.
namespace corvane::max {

std::vector<std::string> clip_vocabulary();

}  // namespace corvane::max
