#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/ServerState.h"
#include "server/rules/PlayerRecord.h"

namespace server {

// Reading and editing a stored player state (the EnterSection-shaped JSON of
// one user and section) the way the client edits its copy, so that every
// handler grants and spends alike.

// Splits on sep, dropping empty pieces.
std::vector<std::string> Split(const std::string& text, char sep);
std::string Join(const std::vector<std::string>& parts, char sep);
// A number's value; 0 for an empty, unreadable or infinite text.
double Number(const std::string& t);
// The same number cut toward zero; 0 where it lies outside a 64-bit integer
// (a stored "1e300" must not reach a plain cast).
int64_t IntegerIn(const std::string& t);
int64_t IntegerIn(double v);
// A whole number of at most 18 digits, no sign.
std::optional<int64_t> WholeNumber(const std::string& t);
// The shortest text of a number, as the client writes the fields it adds to.
std::string NumberText(double v);
// A JSON value as text: strings as they are, null as "", others dumped.
std::string TextOf(const Json& j);

// The item map ("expbook", "goldbook", "reel", "magicbox", "stone", "prop")
// an item id is kept in; null for relics and ids in no range.
const char* ItemMapOf(int64_t id);
// The "game" field a resource id (gold, diamonds, experience...) adds to.
std::optional<GameField> GameFieldOf(int64_t id);

// How many of an item the state holds: its "game" field for a resource, else its stack.
double ItemCount(const Json& state, int64_t id);

// Adds num (negative spends) of item id: a resource to its "game" field, an
// item to its held stack (a stack that reaches 0 goes), a new stack into its
// map. Relics and ids in no range are not kept.
void GrantToState(Json& state, const std::string& id, const std::string& num);

}  // namespace server
