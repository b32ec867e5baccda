#pragma once
// Reading a shader's text for what the engine needs of it: its specialisation pragmas, the
// built-ins it reads, uniform defaults and declarations. Hand-written scans: a regular
// expression library took 16 million instructions a shader, a tenth of the game's start-up.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine::shader_text {

// Removes every line that is only `#pragma specialise(name)` (the line stays, empty) and
// returns the names in order.
std::vector<std::string> take_specialise_pragmas(std::string& code);

// Whether `word` stands in the code as a whole word.
bool contains_word(std::string_view code, std::string_view word);

// `uniform T name = value;` becomes `uniform T name;`; the numbers and true/false in each value
// (constructor names left out) become the uniform's default.
std::string strip_uniform_initialisers(std::string_view code,
                                       std::map<std::string, std::vector<float>>& defaults);

// Each `uniform [precision] T names;` declaration: its type and the text of its names.
struct UniformDeclaration {
  std::string type;
  std::string names;
};
std::vector<UniformDeclaration> uniform_declarations(std::string_view code);

// Every `uniform [precision] int name;` becomes `replacement`.
std::string replace_int_uniform(std::string_view code, std::string_view name,
                                std::string_view replacement);

// One name of a declaration's list (`offsets[9]`, ` a `): false if it is not a plain name with
// an optional array size.
bool parse_uniform_name(std::string_view part, std::string& name, int& array_size);

}  // namespace engine::shader_text
