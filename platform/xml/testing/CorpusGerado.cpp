/*
 * Builds sets of XML test documents and holds a reader's answers against xmllint's verdicts.
 * Documents come from an external generator script or from dropping one child of an element at a
 * time; either way they are written as files, judged by Julgar and returned with Valido and
 * Veredito filled in. JulgarPartes can then lower a verdict, so it has to run before Separar or
 * ConferirCorpus reads them. The checks read the files again by path, so the folder must last
 * until they end, and they gather mismatches as text in Falhas instead of raising.
 */
#include "platform/xml/testing/CorpusGerado.h"

#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/xml/Xml.h"
#include "platform/xml/testing/CamposObrigatorios.h"

namespace xml::teste {

namespace {

// Quotes one shell argument. Between single quotes the shell gives a meaning to nothing but the
// closing quote, so a quote in the text closes the string, adds an escaped quote and opens it
// again: a'b becomes 'a'\''b'.
std::string Aspas(const std::string& s) {
    std::string r = "'";
    for (char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return r + "'";
}

// Collects standard output; a caller that wants the error stream as well adds 2>&1 to the command.
// pclose runs as the pointer's deleter, so the exit status is dropped: Julgar learns of a failed
// run from the verdicts it lacks.
std::string Saida(const std::string& comando) {
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(comando.c_str(), "r"), pclose);
    if (!p) throw rtl::Exception("não foi possível executar: " + comando);
    std::string r;
    char b[4096];
    for (size_t n; (n = fread(b, 1, sizeof b, p.get())) > 0;) r.append(b, n);
    return r;
}

}  // namespace

namespace {
void Julgar(const std::string& esquema, std::vector<TDocumentoGerado>& r);
}  // namespace

// Runs the script, then trusts the index it leaves in `pasta`: a file there that the index does
// not list is neither judged nor returned.
std::vector<TDocumentoGerado> GerarCorpus(const std::string& gerador, const std::string& esquema,
                                          const std::string& pasta, const std::vector<std::string>& argumentos) {
    std::string comando = "python3 " + Aspas(gerador) + " --esquema " + Aspas(esquema) + " --saida " + Aspas(pasta);
    for (const std::string& a : argumentos) comando += " " + Aspas(a);
    if (std::system((comando + " 2>&1").c_str()) != 0) throw rtl::Exception("o gerador falhou: " + comando);
    std::vector<TDocumentoGerado> r;
    std::ifstream indice(pasta + "/indice.txt");
    for (std::string linha; std::getline(indice, linha);) {
        // Tab-separated columns: the kind, the file name and, for a mutation, its type and field.
        // The columns mutacao, a.xml, ausente, CNPJ give a.xml under `pasta`, Tipo ausente and
        // Campo CNPJ. A kind other than mutacao counts as a sound document.
        std::vector<std::string> campos;
        std::stringstream s(linha);
        for (std::string c; std::getline(s, c, '\t');) campos.push_back(c);
        if (campos.size() < 2) continue;
        TDocumentoGerado d;
        d.Arquivo = pasta + "/" + campos[1];
        d.Mutacao = campos[0] == "mutacao";
        if (d.Mutacao && campos.size() >= 4) {
            d.Tipo = campos[2];
            d.Campo = campos[3];
        }
        r.push_back(std::move(d));
    }
    // A missing index reads like an empty one and ends here, before xmllint would be run without a
    // file.
    if (r.empty()) throw rtl::Exception("o gerador não escreveu documento algum: " + comando);
    Julgar(esquema, r);
    return r;
}

namespace {

// Each file judged by xmllint against the schema.
void Julgar(const std::string& esquema, std::vector<TDocumentoGerado>& r) {
    // One run of the judge for them all: "<file> validates" or "<file> fails to validate",
    // its errors on the lines before.
    std::string julgar = "xmllint --noout --nonet --schema " + Aspas(esquema);
    for (const TDocumentoGerado& d : r) julgar += " " + Aspas(d.Arquivo);
    std::map<std::string, std::string> palavras;
    std::map<std::string, bool> valido;
    std::stringstream s(Saida(julgar + " 2>&1"));
    for (std::string linha; std::getline(s, linha);) {
        // The first path that starts the line takes it, so no path in the list may be the
        // beginning of another. Lines that start with none of them are dropped.
        for (const TDocumentoGerado& d : r)
            if (linha.rfind(d.Arquivo, 0) == 0) {
                const std::string resto = linha.substr(d.Arquivo.size());
                if (resto == " validates") valido[d.Arquivo] = true;
                else if (resto == " fails to validate") valido[d.Arquivo] = false;
                else palavras[d.Arquivo] += linha + "\n";
                break;
            }
    }
    for (TDocumentoGerado& d : r) {
        // When xmllint cannot be started the output holds only the shell's message, which matches
        // no path; raising here keeps an unjudged file from passing as an invalid one.
        if (!valido.count(d.Arquivo)) throw rtl::Exception("xmllint não julgou " + d.Arquivo);
        d.Valido = valido[d.Arquivo];
        d.Veredito = palavras[d.Arquivo];
    }
}

}  // namespace

// Takes the children's names from a first parse, then parses the text afresh for each removal, so
// that every file lacks exactly one child. Children are found by position, not name: of two
// children named det, each gets its own file, sem-0-det.xml and sem-1-det.xml.
std::vector<TDocumentoGerado> SemCadaFilho(const std::string& texto, const std::string& elemento,
                                           const std::string& esquema, const std::string& pasta) {
    rtl::ForceDirectories(pasta);
    std::vector<std::string> nomes;
    {
        const TXmlDocument d = TXmlDocument::Parse(texto);
        const TXmlNode e = d.Root().LocalName() == elemento ? d.Root() : d.Root().Find(elemento);
        if (!e) throw rtl::Exception("o documento não tem o elemento " + elemento);
        for (TXmlNode f = e.FirstChild(); f; f = f.NextSibling()) nomes.push_back(f.LocalName());
    }
    std::vector<TDocumentoGerado> r;
    for (size_t i = 0; i < nomes.size(); ++i) {
        TXmlDocument d = TXmlDocument::Parse(texto);
        const TXmlNode e = d.Root().LocalName() == elemento ? d.Root() : d.Root().Find(elemento);
        TXmlNode f = e.FirstChild();
        for (size_t k = 0; k < i; ++k) f = f.NextSibling();
        f.Remove();
        TDocumentoGerado g;
        g.Arquivo = pasta + "/sem-" + std::to_string(i) + "-" + nomes[i] + ".xml";
        g.Mutacao = true;
        g.Tipo = "ausente";
        g.Campo = nomes[i];
        rtl::WriteFileBytes(g.Arquivo, d.Root().OuterXml());
        r.push_back(std::move(g));
    }
    if (!r.empty()) Julgar(esquema, r);
    return r;
}

// Puts the declaration in front and converts the whole, declaration included, from UTF-8. UTF-8
// itself needs no conversion and returns at once.
std::string Codificado(const std::string& xml, const std::string& codificacao) {
    const std::string texto = "<?xml version=\"1.0\" encoding=\"" + codificacao + "\"?>" + xml;
    if (codificacao == "UTF-8") return texto;
    const bool utf16 = codificacao == "UTF-16";
    iconv_t cd = iconv_open(utf16 ? "UTF-16LE" : "ISO-8859-1", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw rtl::Exception("codificação não disponível: " + codificacao);
    // One iconv call is enough because the buffer cannot fill up: a UTF-8 byte yields at most two
    // bytes of UTF-16 and one of Latin-1, and there is room for four.
    std::string saida(texto.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(texto.data());
    size_t il = texto.size(), ol = saida.size();
    char* out = saida.data();
    const size_t r = iconv(cd, &in, &il, &out, &ol);
    // Closed before the result is looked at, so the descriptor is released on the raising path
    // too.
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) throw rtl::Exception("texto fora de " + codificacao);
    // The UTF-16LE converter writes no byte-order mark, so it is added by hand. `ol` holds the
    // bytes left unused, and the rest of the buffer is cut off.
    return (utf16 ? std::string("\xFF\xFE") : std::string()) + saida.substr(0, saida.size() - ol);
}

// Mutations that the schema still accepts go into neither list, since a reader may rightly take
// them.
TCorpusSeparado Separar(const std::vector<TDocumentoGerado>& corpus) {
    TCorpusSeparado r;
    for (const TDocumentoGerado& d : corpus) {
        if (!d.Mutacao) {
            // The document is reported but stays in Sons, so a caller has to look at Falhas before
            // relying on that list.
            if (!d.Valido) r.Falhas += d.Arquivo + ": o gerador escreveu um documento fora do esquema:\n" + d.Veredito;
            r.Sons.push_back(d);
        } else if (!d.Valido) {
            r.Mutacoes.push_back(d);
        }
    }
    return r;
}

std::string CodificacaoDe(const std::string& bytes) {
    if (bytes.rfind("\xFF\xFE", 0) == 0) return "UTF-16";
    // Only the text before the first "?>" counts, so an encoding named further on in the content
    // has no effect. Without a "?>" the start is empty and the answer is UTF-8.
    const std::string inicio = bytes.substr(0, bytes.find("?>") == std::string::npos ? 0 : bytes.find("?>"));
    return inicio.find("ISO-8859-1") != std::string::npos ? "ISO-8859-1" : "UTF-8";
}

}  // namespace xml::teste

namespace xml::teste {

// Runs xmllint once per part, over the documents whose group has that element as its first child.
// Verdicts only go from valid to invalid here, so the whole documents must have been judged
// before.
void JulgarPartes(std::vector<TDocumentoGerado>& corpus, const std::vector<TParteDoCorpus>& partes) {
    for (const TParteDoCorpus& p : partes) {
        std::vector<TDocumentoGerado*> deste;
        std::string julgar = "xmllint --noout --nonet --schema " + Aspas(p.Esquema);
        for (TDocumentoGerado& d : corpus) {
            TXmlDocument doc;
            try {
                doc = TXmlDocument::Parse(rtl::ReadFileBytes(d.Arquivo));
            } catch (const std::exception&) {
                // A text that does not parse has no part to take out; it keeps the verdict it came
                // with.
                continue;
            }
            const TXmlNode grupo = doc.Root().LocalName() == p.Grupo ? doc.Root() : doc.Root().Find(p.Grupo);
            const TXmlNode parte = grupo ? grupo.FirstChild() : TXmlNode();
            if (!parte || parte.LocalName() != p.Elemento) continue;
            rtl::WriteFileBytes(d.Arquivo + ".parte", parte.StandaloneXml());
            julgar += " " + Aspas(d.Arquivo + ".parte");
            // Pointers into `corpus`, which must not grow or be reordered while they are in use.
            deste.push_back(&d);
        }
        if (deste.empty()) continue;
        std::stringstream s(Saida(julgar + " 2>&1"));
        for (std::string linha; std::getline(s, linha);)
            for (TDocumentoGerado* d : deste)
                if (linha.rfind(d->Arquivo + ".parte", 0) == 0) {
                    // Six is the length of ".parte"; what remains is either the verdict or an
                    // error, which joins the words already there.
                    const std::string resto = linha.substr(d->Arquivo.size() + 6);
                    if (resto == " fails to validate") d->Valido = false;
                    else if (resto != " validates") d->Veredito += linha + "\n";
                    break;
                }
    }
}

// Asks the reader once per document and compares its answer with Valido. The counters follow the
// kind of document, not the reader's answer, so they tell how many were tried even when some fail.
TVereditosCorpus ConferirCorpus(const std::vector<TDocumentoGerado>& corpus,
                                const std::function<std::string(const std::string& texto)>& recusa) {
    TVereditosCorpus r;
    for (const TDocumentoGerado& d : corpus) {
        if (d.Mutacao && d.Valido) continue;   // a change the schema allows
        const std::string texto = rtl::ReadFileBytes(d.Arquivo);
        const std::string motivo = recusa(texto);
        if (!d.Mutacao) {
            ++r.Sons;
            // A document off its schema is charged to the generator, whatever the reader said of
            // it.
            if (!d.Valido) r.Falhas += d.Arquivo + ": o gerador escreveu um documento fora do esquema:\n" + d.Veredito;
            else if (!motivo.empty()) r.Falhas += d.Arquivo + ": um documento do esquema recusado: " + motivo + "\n";
        } else {
            ++r.Mutacoes;
            // A refusal alone is not enough: it must name the changed field as a whole word, or
            // the reader may have refused for another reason. The message quotes just the first
            // line of xmllint's words.
            if (motivo.empty())
                r.Falhas += d.Arquivo + ": " + d.Tipo + " de " + d.Campo + " aceito (xmllint o recusa: " +
                            d.Veredito.substr(0, d.Veredito.find('\n')) + ")\n";
            else if (!Nomeia(motivo, d.Campo))
                r.Falhas += d.Arquivo + ": " + d.Tipo + " de " + d.Campo + " recusado sem o nomear: " + motivo + "\n";
        }
    }
    return r;
}

// Here xmllint's verdict decides what is expected: a child the schema can spare must not be missed
// by the reader, and one it requires must be named in the refusal. The counters follow that
// verdict too.
TVereditosCorpus ConferirSemCadaFilho(const std::string& texto, const std::string& elemento,
                                      const std::string& esquema, const std::string& pasta,
                                      const std::function<std::string(const std::string& texto)>& recusa) {
    TVereditosCorpus r;
    for (const TDocumentoGerado& d : SemCadaFilho(texto, elemento, esquema, pasta)) {
        const std::string motivo = recusa(rtl::ReadFileBytes(d.Arquivo));
        if (d.Valido) {
            ++r.Sons;
            if (!motivo.empty()) r.Falhas += "sem " + d.Campo + ", que o esquema dispensa: recusado: " + motivo + "\n";
        } else {
            ++r.Mutacoes;
            if (motivo.empty())
                r.Falhas += "sem " + d.Campo + ": aceito (xmllint o recusa: " +
                            d.Veredito.substr(0, d.Veredito.find('\n')) + ")\n";
            else if (!Nomeia(motivo, d.Campo))
                r.Falhas += "sem " + d.Campo + ": recusado sem o nomear: " + motivo + "\n";
        }
    }
    return r;
}

}  // namespace xml::teste
