// The distribution's answers on sound summaries of every shape their layout allows.
#include "fiscal/dfe/pcnDistDFeInt.h"

#include <gtest/gtest.h>

#include <cctype>
#include <exception>
#include <set>
#include <string>

#include "fiscal/dfe/testing/ServidorFiscalFalso.h"
#include "platform/rtl/Files.h"
#include "platform/xml/Xml.h"
#include "platform/xml/testing/CamposObrigatorios.h"
#include "platform/xml/testing/CorpusGerado.h"
#include "platform/xml/testing/TestCertificates.h"

using namespace quarv;

namespace {

// The refusal of a document (its schema's name, its text) in a
// distribution's answer as the service sends it; "" when it is read.
// (`modelo`: the distribution's document, "NFe", "CTe" or "MDFe".)
std::string RecusaNaDistribuicao(const std::string& schema, const std::string& texto,
                                 const std::string& modelo = "NFe") {
    TRetDistDFeInt r(modelo);
    std::string ns = modelo;
    for (char& c : ns) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    r.XML = teste::RespostaDistribuicao("http://www.portalfiscal.inf.br/" + ns, {{schema, texto}}, "");
    try {
        r.LerXml();
    } catch (const std::exception& e) {
        return e.what();
    }
    return r.docZip.Count() == 1 ? r.docZip[0].Recusa : std::string("nenhum documento lido");
}

// Summaries of a note (resNFe) made by a walk of the official schema and
// judged by xmllint against it, each in a distribution's answer as the
// service sends it: a sound one is read with no refusal, each single
// mutation xmllint refuses is refused naming what it changed. Seeded: the
// same summaries every run.
TEST(DistDFeInt, EverySoundSummaryIsReadAndEachForbiddenMutationRefusedByName) {
    const auto corpus = xml::teste::GerarCorpus(
        std::string(QUARV_SOURCE_DIR) + "/platform/xml/testing/gerar_documentos.py",
        std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30/resNFe_v1.01.xsd",
        xml::teste::PastaTeste("dfe/resumos"), {"--raiz", "resNFe", "--semente", "174", "--quantos", "16"});
    const auto v = xml::teste::ConferirCorpus(corpus, [](const std::string& bytes) {
        return RecusaNaDistribuicao("resNFe_v1.01.xsd", xml::TextoXmlEmUtf8(bytes));
    });
    EXPECT_EQ(v.Falhas, "");
    EXPECT_GE(v.Sons, 16);
    EXPECT_GE(v.Mutacoes, 32);
}

// The NF-e's events (a cancellation, a correction letter, a recipient's
// manifestation, and another kind by the envelope alone) and their
// summaries, made and judged as above, each event signed by its author on
// its infEvento: a sound one read with no refusal, each forbidden mutation
// refused naming what it changed, before anything of it is read.
TEST(DistDFeInt, EverySoundEventAndEventSummaryIsReadAndEachForbiddenMutationRefusedByName) {
    static const auto certificado = [] {
        xml::teste::TOpcoesCertificadoTeste o;
        o.CommonName = "EMPRESA TESTE LTDA:12345678000195";
        return xml::teste::GerarCertificadoTeste(o);
    }();
    // The generated signature gives way to the author's, where the event has one.
    const auto assinado = [](std::string texto) {
        if (texto.find("Signature") == std::string::npos) return texto;
        for (size_t a; (a = texto.find("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"")) != std::string::npos;)
            texto.erase(a, texto.find("</Signature>", a) + 12 - a);
        try {
            return xml::teste::Reassinar(texto, certificado, "evento", "infEvento");
        } catch (const std::exception&) {
            return texto;   // a mutation that leaves nothing to sign
        }
    };
    const std::string pasta = std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30/";
    const struct {
        const char* esquema;
        const char* raiz;
        std::vector<std::string> mais;
    } tipos[] = {
        {"procEventoCancNFe_v1.00.xsd", "procEventoNFe", {}},
        {"procCCeNFe_v1.00.xsd", "procEventoNFe", {}},
        {"procConfRecebtoNFe_v1.00.xsd", "procEventoNFe", {}},
        // Another kind: the envelope holds the event's details as it has them.
        {"procEventoNFe_v1.00.xsd", "procEventoNFe", {"--parte", "detEvento=e110140_v1.00.xsd:detEvento"}},
        {"resEvento_v1.01.xsd", "resEvento", {}},
    };
    for (const auto& t : tipos) {
        SCOPED_TRACE(t.esquema);
        std::vector<std::string> argumentos = {"--raiz", t.raiz, "--semente", "174", "--quantos", "8", "--acerto",
                                               std::string(QUARV_SOURCE_DIR) + "/fiscal/dfe/testing/acerto_evento.py"};
        argumentos.insert(argumentos.end(), t.mais.begin(), t.mais.end());
        const auto corpus = xml::teste::GerarCorpus(
            std::string(QUARV_SOURCE_DIR) + "/platform/xml/testing/gerar_documentos.py", pasta + t.esquema,
            xml::teste::PastaTeste(std::string("dfe/eventos/") + t.esquema), argumentos);
        const auto v = xml::teste::ConferirCorpus(corpus, [&](const std::string& bytes) {
            return RecusaNaDistribuicao(
                std::string(t.raiz) == "resEvento" ? "resEvento_v1.01.xsd" : "procEventoNFe_v1.00.xsd",
                assinado(xml::TextoXmlEmUtf8(bytes)));
        });
        EXPECT_EQ(v.Falhas, "");
        EXPECT_GE(v.Sons, 8);
        EXPECT_GE(v.Mutacoes, 16);
    }
}

// The CT-e's and MDF-e's events, each kind whose detail has its own schema
// in turn (the detail judged by xmllint against that schema too), made and
// judged as above, each signed by its author on its infEvento: a sound one
// read with no refusal, each forbidden mutation refused naming what it
// changed, before anything of it is read. A registration that is not of the
// event, an event not registered, and a detail of another kind than the
// event's: refused, naming what disagrees.
TEST(DistDFeInt, EverySoundTransportEventIsReadAndEachForbiddenMutationRefusedByName) {
    static const auto certificado = [] {
        xml::teste::TOpcoesCertificadoTeste o;
        o.CommonName = "TRANSPORTES TESTE LTDA:11222333000181";
        return xml::teste::GerarCertificadoTeste(o);
    }();
    const struct {
        const char* modelo;
        const char* pasta;
        const char* esquema;
        const char* raiz;
        const char* evento;
        const char* versao;
        std::vector<std::pair<std::string, std::string>> detalhes;   // element, schema file
    } tipos[] = {
        {"CTe", "cte/v4.00", "procEventoCTe_v4.00.xsd", "procEventoCTe", "eventoCTe", "4.00",
         {{"evCCeCTe", "evCCeCTe_v4.00.xsd"}, {"evCancCTe", "evCancCTe_v4.00.xsd"}, {"evEPECCTe", "evEPECCTe_v4.00.xsd"},
          {"evRegMultimodal", "evRegMultimodal_v4.00.xsd"}, {"evPrestDesacordo", "evPrestDesacordo_v4.00.xsd"},
          {"evCancPrestDesacordo", "evCancPrestDesacordo_v4.00.xsd"}, {"evGTV", "evGTV_v4.00.xsd"},
          {"evCECTe", "evCECTe_v4.00.xsd"}, {"evCancCECTe", "evCancCECTe_v4.00.xsd"}, {"evIECTe", "evIECTe_v4.00.xsd"},
          {"evCancIECTe", "evCancIECTe_v4.00.xsd"}}},
        {"MDFe", "mdfe/v3.00", "procEventoMDFe_v3.00.xsd", "procEventoMDFe", "eventoMDFe", "3.00",
         {{"evCancMDFe", "evCancMDFe_v3.00.xsd"}, {"evEncMDFe", "evEncMDFe_v3.00.xsd"},
          {"evIncCondutorMDFe", "evIncCondutorMDFe_v3.00.xsd"}, {"evIncDFeMDFe", "evInclusaoDFeMDFe_v3.00.xsd"},
          {"evPagtoOperMDFe", "evPagtoOperMDFe_v3.00.xsd"}, {"evConfirmaServMDFe", "evConfirmaServMDFe_v3.00.xsd"},
          {"evAlteracaoPagtoServMDFe", "evAlteracaoPagtoServMDFe_v3.00.xsd"}}},
    };
    for (const auto& t : tipos) {
        SCOPED_TRACE(t.esquema);
        const std::string pasta = std::string(QUARV_DATA_DIR) + "/schemas/" + t.pasta + "/";
        // The generated signature gives way to the author's, where the event has one.
        const auto assinado = [&](std::string texto) {
            for (size_t a; (a = texto.find("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"")) != std::string::npos;)
                texto.erase(a, texto.find("</Signature>", a) + 12 - a);
            try {
                return xml::teste::Reassinar(texto, certificado, t.evento, "infEvento");
            } catch (const std::exception&) {
                return texto;   // a mutation that leaves nothing to sign
            }
        };
        std::string parte = "detEvento=";
        std::vector<xml::teste::TParteDoCorpus> partes;
        for (const auto& [elemento, arquivo] : t.detalhes) {
            parte += (partes.empty() ? "" : ",") + arquivo + ":" + elemento;
            partes.push_back({"detEvento", elemento, pasta + arquivo});
        }
        auto corpus = xml::teste::GerarCorpus(
            std::string(QUARV_SOURCE_DIR) + "/platform/xml/testing/gerar_documentos.py", pasta + t.esquema,
            xml::teste::PastaTeste(std::string("dfe/eventos/") + t.esquema),
            {"--raiz", t.raiz, "--semente", "174", "--quantos", std::to_string(t.detalhes.size() + 3), "--parte", parte,
             "--fixo", std::string("detEvento/@versaoEvento=") + t.versao, "--acerto",
             std::string(QUARV_SOURCE_DIR) + "/fiscal/dfe/testing/acerto_evento.py"});
        xml::teste::JulgarPartes(corpus, partes);
        std::set<std::string> vistos;
        const auto v = xml::teste::ConferirCorpus(corpus, [&](const std::string& bytes) {
            const std::string texto = assinado(xml::TextoXmlEmUtf8(bytes));
            const std::string recusa = RecusaNaDistribuicao(t.esquema, texto, t.modelo);
            if (recusa.empty())
                for (const auto& [elemento, arquivo] : t.detalhes)
                    if (texto.find("<" + elemento + " ") != std::string::npos) vistos.insert(elemento);
            return recusa;
        });
        EXPECT_EQ(v.Falhas, "");
        EXPECT_GE(v.Sons, static_cast<int>(t.detalhes.size()));
        EXPECT_GE(v.Mutacoes, 2 * static_cast<int>(t.detalhes.size()));
        for (const auto& [elemento, arquivo] : t.detalhes) EXPECT_TRUE(vistos.count(elemento)) << elemento << " never read";

        // A sound one changed after its signature, and the disagreements no
        // schema forbids, each refused naming what disagrees.
        // (One whose registration writes the key.)
        const std::string campoChave = std::string("ch") + t.modelo;
        std::string texto;
        size_t registro = std::string::npos;
        for (const auto& d : corpus) {
            if (d.Mutacao || !d.Valido) continue;
            texto = assinado(xml::TextoXmlEmUtf8(rtl::ReadFileBytes(d.Arquivo)));
            registro = texto.find(std::string("<retEvento") + t.modelo);
            if (registro != std::string::npos && texto.find("<" + campoChave + ">", registro) != std::string::npos) break;
            registro = std::string::npos;
        }
        ASSERT_NE(registro, std::string::npos);
        // `de` replaced by `para` in the event (or its registration), the event signed again or not.
        const auto trocado = [&](const std::string& de, const std::string& para, bool noRegistro, bool assinar) {
            std::string x = texto;
            const size_t p = noRegistro ? x.find(de, registro) : x.find(de);
            if (p == std::string::npos || (!noRegistro && p > registro)) return std::string();
            x.replace(p, de.size(), para);
            return assinar ? assinado(x) : x;
        };
        const auto valor = [&](const std::string& campo, size_t de) {
            const size_t p = texto.find("<" + campo + ">", de) + campo.size() + 2;
            return texto.substr(p, texto.find('<', p) - p);
        };
        const std::string tipo = valor("tpEvento", 0), chave = valor(campoChave, 0);
        const std::string outroTipo = tipo == "110111" ? "110112" : "110111";
        const std::string outraChave = chave.substr(0, 43) + (chave.back() == '0' ? "1" : "0");
        const struct {
            std::string texto, nome;
        } casos[] = {
            {trocado("<tpAmb>", " <tpAmb>", false, false), "digest"},
            {trocado("<cStat>" + valor("cStat", registro) + "</cStat>", "<cStat>573</cStat>", true, false), "registrado"},
            {trocado("<" + campoChave + ">" + chave, "<" + campoChave + ">" + outraChave, true, false), campoChave},
            // The event said to be of another kind, its registration too: its detail is not that kind's.
            {[&] {
                 std::string x = trocado("<tpEvento>" + tipo, "<tpEvento>" + outroTipo, false, false);
                 const size_t r = x.find("<tpEvento>" + tipo, registro);
                 if (r != std::string::npos) x.replace(r, 10 + tipo.size(), "<tpEvento>" + outroTipo);
                 return assinado(x);
             }(),
             "detEvento"},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.nome);
            ASSERT_FALSE(c.texto.empty());
            const std::string recusa = RecusaNaDistribuicao(t.esquema, c.texto, t.modelo);
            EXPECT_NE(recusa.find(c.nome), std::string::npos) << recusa;
        }
    }
}

}  // namespace
