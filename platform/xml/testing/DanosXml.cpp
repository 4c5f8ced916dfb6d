/*
 * Damages XML texts at random and checks that two schema validators agree on the results.
 * ConferirDanos takes the texts in turn, has Danificar change a copy, and compares the generated
 * validator's verdict on the text with the library's verdict on the parsed tree. One random
 * engine, seeded by the caller, runs through the whole series, so the same texts, count and seed
 * bring back the same divergence.
 */
#include "platform/xml/testing/DanosXml.h"

#include <iterator>

#include "platform/xml/Xml.h"

namespace xml::teste {

// Works on the text, not on a tree, so the result may no longer be well formed. It can also come
// back unchanged: when no simple element is found, or when the swap finds no simple neighbour.
std::string Danificar(const std::string& xml, std::mt19937& sorte) {
    static const char* const trocas[] = {"A", "0", " ", "", "-", ".", "9", "\u00ff", "\u00e9", "\u2014", "\t", "&amp;",
                                         "x"};
    std::string t = xml;
    // The simple elements: <a>value</a> with no child, [start of <a>, end of </a>).
    std::vector<std::pair<size_t, size_t>> simples;
    // Looks back from an end tag to the nearest '<'. If that one opens another end tag, the
    // element has children and is passed over: in <a><b>1</b></a> only b is kept.
    for (size_t p = t.find("</"); p != std::string::npos; p = t.find("</", p + 2)) {
        const size_t ini = t.rfind('<', p - 1);
        if (ini == std::string::npos || t[ini + 1] == '/') continue;
        simples.push_back({ini, t.find('>', p) + 1});
    }
    if (simples.empty()) return t;
    const auto [ini, fim] = simples[sorte() % simples.size()];
    switch (sorte() % 4) {
        case 0: {  // a character of the value
            const size_t v0 = t.find('>', ini) + 1, v1 = t.rfind("</", fim);
            const size_t p = v1 > v0 ? v0 + sorte() % (v1 - v0) : v0;
            const char* c = trocas[sorte() % std::size(trocas)];
            // An ASCII character is replaced, and the empty entry of `trocas` thus deletes it;
            // otherwise the entry is inserted. With "&amp;" on the first digit, 12 becomes &amp;2.
            if (v1 > v0 && static_cast<unsigned char>(t[p]) < 0x80) t.replace(p, 1, c);
            else t.insert(p, c);
            break;
        }
        case 1: t.erase(ini, fim - ini); break;
        case 2: t.insert(fim, t.substr(ini, fim - ini)); break;
        default: {  // swapped with the next simple element
            const size_t prox = t.find("</", t.find('>', fim) + 1);
            if (prox == std::string::npos) break;
            const size_t fimProx = t.find('>', prox) + 1;
            // The neighbour must start right at `fim` and hold no child, that is, its next '<' is
            // its own end tag. So <a>1</a><b>2</b> becomes <b>2</b><a>1</a>, while white space
            // between the two prevents the swap.
            if (t.compare(fim, 1, "<") == 0 && t[fim + 1] != '/' && t.find('<', fim + 1) == prox) {
                const std::string a = t.substr(ini, fim - ini), b = t.substr(fim, fimProx - fim);
                t.replace(ini, fimProx - ini, b + a);
            }
        }
    }
    return t;
}

TConferenciaDanos ConferirDanos(const TXmlSchema& schema, const std::vector<std::string>& textos, int n,
                                unsigned semente) {
    TConferenciaDanos r;
    std::mt19937 sorte(semente);
    auto juntar = [](const std::vector<std::string>& v) {
        std::string s;
        for (const auto& e : v) s += e + "\n";
        return s;
    };
    for (int i = 0; i < n && !textos.empty(); ++i) {
        const std::string t = Danificar(textos[static_cast<size_t>(i) % textos.size()], sorte);
        std::vector<std::string> erros, daBiblioteca;
        const bool nosso = schema.Validate(t, &erros, TValidadorXml::Gerado);
        bool biblioteca = false;
        try {
            // A text that does not parse raises before any validation and counts as refused by the
            // library, so the generated validator has to refuse it as well.
            biblioteca = schema.Validate(TXmlDocument::Parse(t), &daBiblioteca);
        } catch (const EXmlError&) {
        }
        r.recusados += !biblioteca;
        // A refusal by the generated validator without any error message also counts as a
        // divergence.
        if (nosso != biblioteca || (!nosso && erros.empty())) {
            r.divergencia = std::string("gerado ") + (nosso ? "aceita" : "recusa:\n" + juntar(erros)) +
                            "biblioteca " + (biblioteca ? "aceita" : "recusa:\n" + juntar(daBiblioteca)) + t;
            break;
        }
    }
    return r;
}

}  // namespace xml::teste
