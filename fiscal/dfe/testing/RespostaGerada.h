#pragma once
// For the tests: an authority's answer written in one of the forms its
// return layout and SOAP allow, drawn from a seed: a prefix or none on the
// payload, on the operation's result wrapper and on the envelope, each on its
// own; the payload's prefix declared on its root or on the envelope; SOAP 1.1
// or 1.2; a byte order mark or none; and two optional parts of the answer the
// caller gives a meaning to (the protocol's Id, an optional group). Written
// by hand from the layouts, with nothing of the readers.
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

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

}  // namespace quarv::teste
