#pragma once
// For the tests of a save cut at its commit: a function run right after the
// server confirmed a commit, before the caller hears of it. When it returns
// true, the answer is taken as lost on the way (the server killed inside the
// commit): the connection is marked lost and the commit raises as a broken
// connection does, though the server kept it.
#include <functional>

namespace db {
class TIBTransaction;
namespace teste {
std::function<bool(TIBTransaction&)>& RespostaDoCommitPerdida();
}  // namespace teste
}  // namespace db
