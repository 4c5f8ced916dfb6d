#pragma once
// For the tests: an authority's answer written in one of the forms its
// return layout and SOAP allow, drawn from a seed: a prefix or none on the
// payload, on the operation's result wrapper and on the envelope, each on its
// own; the payload's prefix declared on its root or on the envelope; SOAP 1.1
// or 1.2; a byte order mark or none; and two optional parts of the answer the
// caller gives a meaning to (the protocol's Id, an optional group). Written
// by hand from the layouts, with nothing of the readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnGerador.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/xml/Schema.h"
#include "platform/xml/testing/CorpusGerado.h"

namespace quarv::teste {

struct TFormaResposta {
    std::string payload;       // the payload's prefix ("" its default namespace)
    bool noEnvelope = false;   // that prefix declared on the envelope
    std::string wrapper;       // the result wrapper's prefix
    std::string envelope;      // the envelope's prefix
    bool soap11 = false, bom = false;
    bool semId = false;        // the protocol without its Id
    bool opcional = false;     // an optional group of the answer present

    // One form drawn; `prefixo` the one the authority's own writers use.
    static TFormaResposta Sortear(std::mt19937& sorteio, const std::string& prefixo) {
        const auto um = [&](unsigned n) { return sorteio() % n; };
        const std::vector<std::string> prefixos = {"", "ns2", prefixo, "ns0"};
        const std::vector<std::string> envelopes = {"soap", "env", "S", ""};
        TFormaResposta f;
        f.payload = prefixos[um(4)];
        f.noEnvelope = !f.payload.empty() && um(2);
        f.wrapper = prefixos[um(4)];
        // A prefix declared on the envelope is not declared again between it and the payload.
        if (f.noEnvelope && f.wrapper == f.payload) f.wrapper = "ns9";
        f.envelope = envelopes[um(4)];
        f.soap11 = um(2);
        f.bom = um(2);
        f.semId = um(2);
        f.opcional = um(2);
        return f;
    }
    std::string Nome() const {
        return "payload '" + payload + (noEnvelope ? "' no envelope" : "'") + " wrapper '" + wrapper +
               "' envelope '" + envelope + "' SOAP " + (soap11 ? "1.1" : "1.2") + (bom ? " BOM" : "") +
               (semId ? " sem Id" : "") + (opcional ? " opcional" : "");
    }
    // Counts the form's parts under their names.
    void Contar(std::map<std::string, int>& cobertura) const {
        cobertura[std::string("payload ") +
                  (payload.empty() ? "sem prefixo" : noEnvelope ? "prefixo no envelope" : "prefixado")]++;
        cobertura[std::string("wrapper ") + (wrapper.empty() ? "sem prefixo" : "prefixado")]++;
        cobertura[std::string("envelope ") + (envelope.empty() ? "sem prefixo" : "prefixado")]++;
        cobertura[soap11 ? "SOAP 1.1" : "SOAP 1.2"]++;
        cobertura[bom ? "BOM" : "sem BOM"]++;
        cobertura[semId ? "protocolo sem Id" : "protocolo com Id"]++;
        cobertura[opcional ? "grupo opcional presente" : "grupo opcional ausente"]++;
    }
};

// The answer's elements in the form, in the document's namespace
// ("http://www.portalfiscal.inf.br/nfe", ".../cte").
class TConstrutorResposta {
public:
    TConstrutorResposta(TFormaResposta f, std::string ns) : f_(std::move(f)), ns_(std::move(ns)) {}
    const TFormaResposta& Forma() const { return f_; }
    const std::string& Ns() const { return ns_; }
    // The payload's prefix with its colon ("" none).
    std::string Q() const { return f_.payload.empty() ? "" : f_.payload + ":"; }
    std::string E(const std::string& tag, const std::string& v) const {
        return "<" + Q() + tag + ">" + v + "</" + Q() + tag + ">";
    }
    std::string Grupo(const std::string& tag, const std::string& atributos, const std::string& corpo) const {
        return "<" + Q() + tag + atributos + ">" + corpo + "</" + Q() + tag + ">";
    }
    // The payload's root, its namespace declared on it unless the envelope does.
    std::string Raiz(const std::string& raiz, const std::string& corpo, const std::string& versao = "4.00") const {
        std::string d;
        if (!f_.noEnvelope)
            d = f_.payload.empty() ? " xmlns=\"" + ns_ + "\"" : " xmlns:" + f_.payload + "=\"" + ns_ + "\"";
        return Grupo(raiz, d + " versao=\"" + versao + "\"", corpo);
    }
    // A sound document as the schema walk writes it (gerar_documentos.py: its
    // namespace the default one, declared on its root) in the form: every
    // element of the document's namespace under the payload's prefix (those
    // of another namespace, the signature's, as they were), the declaration
    // on the root unless the envelope makes it; the XML declaration and a
    // byte order mark dropped (the envelope has its own).
    std::string NaForma(std::string doc) const {
        if (doc.rfind("\xEF\xBB\xBF", 0) == 0) doc.erase(0, 3);
        if (doc.rfind("<?xml", 0) == 0) doc.erase(0, doc.find("?>") + 2);
        const std::string padrao = " xmlns=\"" + ns_ + "\"";
        std::string r;
        std::vector<bool> alheio;   // each open element: of another namespace
        bool raiz = true;
        for (size_t i = 0; i < doc.size();) {
            if (doc[i] != '<' || doc.compare(i, 2, "<?") == 0 || doc.compare(i, 2, "<!") == 0) {
                const size_t fim = doc[i] == '<' ? doc.find('>', i) + 1 : doc.find('<', i);
                r += doc.substr(i, fim == std::string::npos ? std::string::npos : fim - i);
                if (fim == std::string::npos) break;
                i = fim;
                continue;
            }
            size_t fim = i + 1;
            for (char aspas = 0; fim < doc.size() && (aspas || doc[fim] != '>'); ++fim)
                if (doc[fim] == '"' || doc[fim] == '\'') aspas = aspas == doc[fim] ? 0 : aspas ? aspas : doc[fim];
            std::string tag = doc.substr(i + 1, fim - i - 1);
            i = fim + 1;
            if (tag[0] == '/') {
                const bool fora = alheio.back();
                alheio.pop_back();
                r += "</" + (fora ? "" : Q()) + tag.substr(1) + ">";
                continue;
            }
            const bool vazio = tag.back() == '/';
            if (vazio) tag.pop_back();
            const size_t d = tag.find(" xmlns=\"");
            const bool fora = (!alheio.empty() && alheio.back()) ||
                              (d != std::string::npos && tag.compare(d, padrao.size(), padrao) != 0);
            if (!fora && d != std::string::npos && !f_.payload.empty()) tag.erase(d, padrao.size());
            if (!fora && raiz && !f_.payload.empty() && !f_.noEnvelope) {
                const size_t fimNome = std::min(tag.find(' '), tag.size());
                tag.insert(fimNome, " xmlns:" + f_.payload + "=\"" + ns_ + "\"");
            }
            raiz = false;
            r += "<" + (fora ? "" : Q()) + tag + (vazio ? "/>" : ">");
            if (!vazio) alheio.push_back(fora);
        }
        return r;
    }

    // The whole body: envelope, body and the operation's result wrapper.
    std::string Envelope(const std::string& servico, const std::string& resultado, const std::string& payload) const {
        const std::string ns = ns_ + "/wsdl/" + servico;
        const std::string w = f_.wrapper.empty() ? "" : f_.wrapper + ":";
        const std::string env = f_.envelope.empty() ? "" : f_.envelope + ":";
        const std::string nsEnv =
            f_.soap11 ? "http://schemas.xmlsoap.org/soap/envelope/" : "http://www.w3.org/2003/05/soap-envelope";
        std::string declaracoes =
            f_.envelope.empty() ? " xmlns=\"" + nsEnv + "\"" : " xmlns:" + f_.envelope + "=\"" + nsEnv + "\"";
        if (f_.noEnvelope) declaracoes += " xmlns:" + f_.payload + "=\"" + ns_ + "\"";
        const std::string wDecl =
            f_.wrapper.empty() ? " xmlns=\"" + ns + "\"" : " xmlns:" + f_.wrapper + "=\"" + ns + "\"";
        return std::string(f_.bom ? "\xEF\xBB\xBF" : "") + "<?xml version=\"1.0\" encoding=\"utf-8\"?><" + env +
               "Envelope" + declaracoes + "><" + env + "Body><" + w + resultado + wDecl + ">" + payload + "</" + w +
               resultado + "></" + env + "Body></" + env + "Envelope>";
    }

private:
    TFormaResposta f_;
    std::string ns_;
};

// The texts of every element named `nome` in a document written without
// prefixes (as the schema walk writes it), in document order, its entities
// replaced: what the authority said there, read with nothing of the readers.
inline std::vector<std::string> ValoresGerados(const std::string& doc, const std::string& nome) {
    std::vector<std::string> r;
    for (size_t i = doc.find("<" + nome); i != std::string::npos; i = doc.find("<" + nome, i + 1)) {
        const char c = doc[i + 1 + nome.size()];
        if (c != '>' && c != ' ' && c != '/') continue;
        const size_t gt = doc.find('>', i);
        if (doc[gt - 1] == '/') {
            r.emplace_back();
            continue;
        }
        std::string v = doc.substr(gt + 1, doc.find("</" + nome + ">", gt) - gt - 1);
        for (const auto& [ent, ch] : std::vector<std::pair<std::string, std::string>>{
                 {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
            for (size_t k = v.find(ent); k != std::string::npos; k = v.find(ent, k + ch.size()))
                v.replace(k, ent.size(), ch);
        r.push_back(v);
    }
    return r;
}
inline std::string ValorGerado(const std::string& doc, const std::string& nome, size_t n = 0) {
    const auto v = ValoresGerados(doc, nome);
    return n < v.size() ? v[n] : std::string();
}
// The value of attribute `atributo` of each element named `nome`, as above
// ("" where it has none).
inline std::vector<std::string> AtributosGerados(const std::string& doc, const std::string& nome,
                                                 const std::string& atributo) {
    std::vector<std::string> r;
    for (size_t i = doc.find("<" + nome); i != std::string::npos; i = doc.find("<" + nome, i + 1)) {
        const char c = doc[i + 1 + nome.size()];
        if (c != '>' && c != ' ' && c != '/') continue;
        const std::string tag = doc.substr(i, doc.find('>', i) - i);
        const size_t a = tag.find(" " + atributo + "=\"");
        r.push_back(a == std::string::npos ? std::string()
                                           : tag.substr(a + atributo.size() + 3,
                                                        tag.find('"', a + atributo.size() + 3) - a - atributo.size() - 3));
    }
    return r;
}

// Answers of a service made by a walk of its return schema
// (gerar_documentos.py under `fonte`, the codes made to answer the request
// by fiscal/dfe/testing/acerto_retorno.py), written into `pasta`, each
// judged by xmllint against the schema.
inline std::vector<xml::teste::TDocumentoGerado> RespostasGeradas(const std::string& fonte, const std::string& esquema,
                                                                  const std::string& raiz, unsigned semente,
                                                                  int quantos, std::vector<std::string> mais,
                                                                  const std::string& pasta) {
    std::vector<std::string> a = {"--raiz", raiz, "--semente", std::to_string(semente), "--quantos",
                                  std::to_string(quantos), "--mutacoes", "0", "--acerto",
                                  fonte + "/fiscal/dfe/testing/acerto_retorno.py"};
    a.insert(a.end(), mais.begin(), mais.end());
    const auto corpus = xml::teste::GerarCorpus(fonte + "/platform/xml/testing/gerar_documentos.py", esquema, pasta, a);
    for (const auto& d : corpus) EXPECT_TRUE(d.Valido) << d.Arquivo << ": " << d.Veredito;
    return corpus;
}

// The generated document in the form, its payload judged by the schema
// with the prefix the form gives it.
inline std::string NaFormaJulgada(const TConstrutorResposta& b, const std::string& doc, const std::string& esquema) {
    TFormaResposta comDeclaracao = b.Forma();
    comDeclaracao.noEnvelope = false;
    const std::string payload = TConstrutorResposta(comDeclaracao, b.Ns()).NaForma(doc);
    std::string erros;
    EXPECT_TRUE(xml::ValidarXml(payload, esquema, erros)) << erros << payload;
    return b.NaForma(doc);
}

// "AAAA-MM-DDThh:mm:ss..." as the wall clock it writes; a code as a number.
inline rtl::TDateTime DataGerada(const std::string& t) {
    if (t.size() < 19) return 0;
    return rtl::EncodeDateTime(std::stoi(t.substr(0, 4)), std::stoi(t.substr(5, 2)), std::stoi(t.substr(8, 2)),
                               std::stoi(t.substr(11, 2)), std::stoi(t.substr(14, 2)), std::stoi(t.substr(17, 2)), 0);
}
inline int CodigoGerado(const std::string& t) { return t.empty() ? 0 : std::stoi(t); }
// An authority's instant as the program keeps it: the wall clock the text
// writes, moved by its offset ("-03:00", "+12:00", "Z") to UTC and from there
// to the clock of the state of the key given (its first two digits), the
// documents' (DataHoraUTCNoFuso); a text without an offset as it writes it.
inline rtl::TDateTime InstanteGeradoNoEstado(const std::string& t, const std::string& chave) {
    const rtl::TDateTime relogio = DataGerada(t);
    if (relogio == 0) return 0;
    int minutos = 0;
    if (t.size() >= 25 && (t[19] == '+' || t[19] == '-'))
        minutos = (t[19] == '-' ? -1 : 1) * (std::stoi(t.substr(20, 2)) * 60 + std::stoi(t.substr(23, 2)));
    else if (t.size() < 20 || t[19] != 'Z')
        return relogio;
    const std::string uf = CodigoUFParaUF(chave.size() >= 2 ? std::stoi(chave.substr(0, 2)) : 0);
    return DataHoraUTCNoFuso(relogio - minutos / (24.0 * 60.0), uf.empty() ? "DF" : uf, TTimeZoneConf());
}

// The next request of the service answered by a fake authority with that body.
template <class A>
void ResponderCom(A& autoridade, const char* servico, const std::string& corpo) {
    typename A::TPasso p;
    p.Servico = servico;
    p.Resposta = [corpo](const std::string&) { return corpo; };
    autoridade.Roteiro(p);
}

// The forms and codes the seed drew, for the log.
inline void ImprimirCobertura(unsigned semente, const std::map<std::string, int>& cobertura) {
    std::string resumo = "semente " + std::to_string(semente) + ":";
    for (const auto& [forma, vezes] : cobertura) resumo += "\n  " + forma + ": " + std::to_string(vezes);
    std::printf("%s\n", resumo.c_str());
}

// The status service's answers made from its return schema (`esquema`,
// root `raiz`), each in a form drawn by `forma`, answered to the service's
// next request and read by `servico` (a status service of the component,
// TDFeCamposStatus): in operation only on 107, every value read the one
// the answer holds.
template <class A, class S, class F>
void ConferirStatusGerados(A& autoridade, S& servico, F forma, const std::string& esquema, const std::string& raiz,
                           const char* nome, const char* resultado, unsigned semente, int quantos,
                           const std::string& pasta, std::map<std::string, int>& cobertura) {
    for (const auto& gerado : RespostasGeradas(QUARV_SOURCE_DIR, esquema, raiz, semente, quantos, {}, pasta)) {
        const std::string doc = rtl::ReadFileBytes(gerado.Arquivo);
        const TConstrutorResposta b = forma();
        const int cStat = CodigoGerado(ValorGerado(doc, "cStat"));
        SCOPED_TRACE(std::to_string(cStat) + " " + gerado.Arquivo + " " + b.Forma().Nome());
        ResponderCom(autoridade, nome, b.Envelope(nome, resultado, NaFormaJulgada(b, doc, esquema)));
        bool emOperacao = false;
        try {
            emOperacao = servico.Executar();
        } catch (const std::exception& e) {
            if (cStat == 107) ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(emOperacao, cStat == 107);
        EXPECT_EQ(servico.cStat, cStat);
        EXPECT_EQ(servico.verAplic, ValorGerado(doc, "verAplic"));
        EXPECT_EQ(servico.xMotivo, ValorGerado(doc, "xMotivo"));
        EXPECT_EQ(servico.cUF, CodigoGerado(ValorGerado(doc, "cUF")));
        EXPECT_EQ(servico.dhRecbto, DataGerada(ValorGerado(doc, "dhRecbto")));
        EXPECT_EQ(servico.TMed, CodigoGerado(ValorGerado(doc, "tMed")));
        EXPECT_EQ(servico.xObs, ValorGerado(doc, "xObs"));
        cobertura["status " + std::to_string(cStat)]++;
        b.Forma().Contar(cobertura);
    }
}

}  // namespace quarv::teste
