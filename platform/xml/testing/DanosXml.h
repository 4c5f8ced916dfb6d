#pragma once
// Documents damaged at random, for the tests that compare the generated schema
// validator with the library's: a character of a value changed (plain, Latin-1,
// beyond Latin-1, tab, reference), a simple element dropped, repeated or
// swapped with its neighbour.
#include <random>
#include <string>
#include <vector>

#include "platform/xml/Schema.h"

namespace xml::teste {

// A copy of `xml` with one damage.
std::string Danificar(const std::string& xml, std::mt19937& sorte);

struct TConferenciaDanos {
    int recusados = 0;        // texts the library refused
    std::string divergencia;  // the first text the two judged differently, with both verdicts
};
// `n` damages of the texts (in turn), each judged by the generated validator
// and by the library from its tree.
TConferenciaDanos ConferirDanos(const TXmlSchema& schema, const std::vector<std::string>& textos, int n,
                                unsigned semente);

}  // namespace xml::teste
