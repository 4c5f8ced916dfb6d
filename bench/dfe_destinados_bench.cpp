// 1,000 packages of the national distribution (20 answers of 50: summaries,
// full documents signed by their issuer and cancellations) read from the
// answers' text and stored in DFE_DESTINADOS through the purchase module's
// package processing (each row on a transaction of its own), against a plain
// loop doing the least the same rows need: cut out each docZip, Base64 and
// gunzip it, parse it with libxml2, hold its fields to the layout
// (CamposRecusados), verify a full document's signature on that parse and
// write its row with one prepared statement (one commit per answer). Both ways side by side in rounds; the counters are the medians of
// their times and of the ratio, module over plain.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "business/purchases/DFeDestinados.h"
#include "fiscal/dfe/pcnDistDFeInt.h"
#include "fiscal/nfe/pcnNFeW.h"
#include "fiscal/nfe/pcnProcNFe.h"
#include "fiscal/nfe/testing/NFeTeste.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Compress.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Format.h"
#include "platform/xml/CamposDoLeiaute.h"
#include "platform/xml/Certificate.h"
#include "platform/xml/Signature.h"
#include "platform/xml/Xml.h"
#include "platform/xml/testing/TestCertificates.h"
#include "bench/tamanho.h"

using namespace quarv;

namespace {

// The packages are numbered from 1 to the product of these two, and that number drives their kind,
// key and NSU.
const int kRespostas = bench::Tamanho(20);
const int kPorResposta = bench::Tamanho(50);
const std::string NS = "http://www.portalfiscal.inf.br/nfe";

db::TIBDatabase& Base() {
    static db::TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_dfe_destinados.fdb");
    return bd;
}

// Pads with zeros on the left: 42 becomes 000000000000042. The width matters, since the plain loop
// cuts exactly 15 characters for the NSU.
std::string Digitos15(int n) { return std::string(15 - std::to_string(n).size(), '0') + std::to_string(n); }

// A fixed prefix of 25 digits, n in nine digits, a 1, n again in eight digits and a closing 0 make
// up the 44. The last digit is constant and not a computed check digit. For n = 7 the number part
// is 000000007; n must not exceed nine digits, because the padding length would wrap below zero.
std::string Chave(int n) {
    std::string c = "3526121234567800019555001" + std::string(9 - std::to_string(n).size(), '0') + std::to_string(n);
    return c + "1" + std::string(8 - std::to_string(n % 100000000).size(), '0') + std::to_string(n % 100000000) + "0";
}

// A supplier's full note of 20 items (number n) to the company, signed by
// its issuer, the protocol carrying its digest.
std::string Completo(int n) {
    // The certificate is generated on the first call and then signs every full note, so its cost
    // is paid once.
    static const xml::TCertificado certificado = [] {
        xml::teste::TOpcoesCertificadoTeste o;
        // Valid on the note's issue date (2026-12-15) whatever the day it runs.
        o.DiasInicio = -3000;
        o.DiasValidade = 6000;
        const xml::teste::TCertificadoTeste c = xml::teste::GerarCertificadoTeste(o);
        return xml::TCertificado::CarregarDados(c.Pkcs12, c.Senha);
    }();
    TNFe nfe;
    teste::PreencherNFeBase(nfe);
    // The number and the code both come from n, so each full note differs from the others; the
    // code keeps its eight digits while n is below 90000000.
    nfe.Ide.nNF = n;
    nfe.Ide.cNF = 10000000 + n;
    for (int i = 0; i < 20; ++i) teste::AdicionarItem(nfe);
    teste::Totalizar(nfe);
    nfe.Cobr.Dup.Clear();
    // The bill and the payments copy the total, so they are set after the items are added and
    // Totalizar has run. The instalments were dropped just above instead of being split again.
    nfe.Cobr.Fat.vOrig = nfe.Cobr.Fat.vLiq = nfe.Total.ICMSTot.vNF;
    for (int i = 0; i < nfe.pag.Count(); ++i) nfe.pag[i].vPag = nfe.Total.ICMSTot.vNF;
    TNFeW w(nfe);
    TProcNFe p;
    p.Versao = "4.00";
    // Signing has to come before the protocol text, which copies the digest that the signature
    // left in the note.
    p.XML_NFe = teste::AssinarNota(nfe, w, certificado);
    p.XML_prot = "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP</verAplic><chNFe>" +
                 nfe.infNFe.ID() + "</chNFe><dhRecbto>2026-12-15T10:35:00-03:00</dhRecbto><nProt>135260000000002"
                 "</nProt><digVal>" + nfe.signature.DigestValue + "</digVal><cStat>100</cStat><xMotivo>Autorizado"
                 "</xMotivo></infProt></protNFe>";
    p.GerarXML();
    return p.Gerador().ArquivoFormatoXML();
}

// Package n: a summary, every tenth a full document, every 25th a cancellation.
std::pair<std::string, std::string> Pacote(int n) {
    const std::string chave = Chave(n);
    // Tested before the multiples of ten, so package 50 is a cancellation and not a full document.
    // In 1,000 packages that makes 40 cancellations, 80 full documents and 880 summaries. The
    // event names the key of package n - 1, whose number ends in 4 or 9 and which is therefore a
    // summary that came earlier.
    if (n % 25 == 0)
        return {"procEventoNFe_v1.00.xsd",
                "<procEventoNFe xmlns=\"" + NS + "\" versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID110111" +
                    Chave(n - 1) + "01\"><cOrgao>35</cOrgao><tpAmb>1</tpAmb><CNPJ>12345678000195</CNPJ><chNFe>" +
                    Chave(n - 1) + "</chNFe><dhEvento>2026-12-11T09:00:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
                    "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>"
                    "Cancelamento</descEvento><nProt>135260000000001</nProt><xJust>Emitida por engano</xJust>"
                    "</detEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb><verAplic>"
                    "AN</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo><chNFe>" +
                    Chave(n - 1) + "</chNFe><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>"
                    "2026-12-11T09:00:02-03:00</dhRegEvento><nProt>135260000000003</nProt></infEvento></retEvento>"
                    "</procEventoNFe>"};
    if (n % 10 == 0) return {"procNFe_v4.00.xsd", Completo(n)};
    // The remaining packages are summaries; the amount follows the number, so package 7 is worth
    // 7.50.
    return {"resNFe_v1.01.xsd",
            "<resNFe xmlns=\"" + NS + "\" versao=\"1.01\"><chNFe>" + chave + "</chNFe><CNPJ>12345678000195</CNPJ>"
            "<xNome>FORNECEDOR " + std::to_string(n) + "</xNome><IE>110042490114</IE><dhEmi>2026-12-10T10:00:00-03:00"
            "</dhEmi><tpNF>1</tpNF><vNF>" + std::to_string(n) + ".50</vNF><digVal>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</digVal>"
            "<dhRecbto>2026-12-10T10:00:05-03:00</dhRecbto><nProt>135260000000001</nProt><cSitNFe>1</cSitNFe></resNFe>"};
}

// The 20 answers' text, as the service sends them.
const std::vector<std::string>& Respostas() {
    // Built on the first call and kept, so generating, signing and compressing the documents is
    // done once for both ways, which then read identical text.
    static const std::vector<std::string> r = [] {
        std::vector<std::string> v;
        for (int a = 0; a < kRespostas; ++a) {
            std::string lote;
            for (int i = 1; i <= kPorResposta; ++i) {
                // The numbering runs on across the answers: with 50 in each, the third package of
                // the third answer is 2 * 50 + 3 = 103.
                const int n = a * kPorResposta + i;
                const auto [schema, doc] = Pacote(n);
                // The document is compressed first and then encoded, so a reader has to undo
                // Base64 before it inflates.
                lote += "<docZip NSU=\"" + Digitos15(n) + "\" schema=\"" + schema + "\">" +
                        rtl::Base64Encode(rtl::GzipCompress(doc)) + "</docZip>";
            }
            // The ultNSU of an answer is the number of its last package: 50 for the first answer,
            // 100 for the second.
            v.push_back("<retDistDFeInt xmlns=\"" + NS + "\" versao=\"1.01\"><tpAmb>1</tpAmb><verAplic>1.7.3</verAplic>"
                        "<cStat>138</cStat><xMotivo>Documento localizado</xMotivo><dhResp>2026-12-19T10:00:00-03:00"
                        "</dhResp><ultNSU>" + Digitos15((a + 1) * kPorResposta) + "</ultNSU><maxNSU>"
                        "000000000001000</maxNSU><loteDistDFeInt>" + lote + "</loteDistDFeInt></retDistDFeInt>");
        }
        return v;
    }();
    return r;
}

// Each way empties the table before its timing starts, so both of them insert into an empty table
// in every round.
void Limpar(db::TIBDatabase& bd) { db::test::ExecuteStatements(bd, {"delete from DFE_DESTINADOS"}); }

// Through the module: each answer read by the distribution reader and its
// packages stored.
[[gnu::noinline]] bench::TTempo PeloModulo(db::TIBDatabase& bd) {
    Limpar(bd);
    TDFeDestinados dfe(&bd);
    return bench::Medir([&] {
        for (const std::string& texto : Respostas()) {
            // A new reader for each answer, so no packages of the previous one remain in docZip;
            // the text is set before LerXml fills that list.
            TRetDistDFeInt r("NFe");
            r.XML = texto;
            r.LerXml();
            dfe.ProcessarDocZip(r.docZip, "11222333000181");
        }
    });
}

// An absent node reads as empty text, so a caller can pass the end of a chain of children without
// testing each step.
std::string Texto(const xml::TXmlNode& n, const char* nome) { return n ? n.ChildText(nome) : std::string(); }

// The plain loop.
[[gnu::noinline]] bench::TTempo Simples(db::TIBDatabase& bd) {
    Limpar(bd);
    db::TIBTransaction tr(&bd);
    // Both statements share one transaction, so a cancellation sees the rows inserted before it in
    // the same answer.
    db::TIBSQL ins(&bd, &tr), canc(&bd, &tr);
    // A key already stored for the company is updated instead of failing or adding a second row.
    ins.SQL().SetText(
        "update or insert into DFE_DESTINADOS (EMPRESA_ID, CHAVE_DFE, CNPJ, NOME_RAZAOSOCIAL, IE, DATA_EMISSAO, TIPO, "
        "VALOR_TOTAL, SITUACAO_DFE, NSU, SITUACAO_INCLUSAO, DATAHORA_INCLUSAO, XML_DFE, TIPO_INTERESSE) values (1, "
        ":C, :CNPJ, :NOME, :IE, :D, :T, :V, 0, :NSU, 0, LOCALTIMESTAMP, :XML, 0) matching (EMPRESA_ID, CHAVE_DFE)");
    canc.SQL().SetText("update DFE_DESTINADOS set SITUACAO_DFE = 2 where EMPRESA_ID = 1 and CHAVE_DFE = :C");
    // The statements are prepared in a transaction of their own, ahead of the timing, and are
    // executed later in the transaction of each answer.
    tr.StartTransaction();
    ins.Prepare();
    canc.Prepare();
    tr.Commit();
    return bench::Medir([&] {
        for (const std::string& texto : Respostas()) {
            tr.StartTransaction();
            // The space in the searched text keeps the closing tags from matching, and Base64 has
            // no angle bracket, so only opening tags are found.
            for (size_t p = texto.find("<docZip "); p != std::string::npos; p = texto.find("<docZip ", p + 1)) {
                // The content lies between the end of the opening tag and the closing tag, so b -
                // a is the length of the encoded text.
                const size_t a = texto.find('>', p) + 1;
                const size_t b = texto.find("</docZip>", a);
                // Skips the five characters of the attribute's name, equals sign and quote, and
                // then takes the 15 padded digits.
                const std::string nsu = texto.substr(texto.find("NSU=\"", p) + 5, 15);
                const std::string doc = rtl::Inflate(rtl::Base64Decode(texto.substr(a, b - a)), rtl::TZFormat::Auto);
                const auto x = xml::TXmlDocument::Parse(doc);
                const auto raiz = x.Root();
                // A cancellation writes no row of its own: it marks the note it names, and the
                // loop moves on to the next package.
                if (raiz.LocalName() == "procEventoNFe") {
                    canc.ParamByName("C")->SetAsString(Texto(raiz.Child("evento").Child("infEvento"), "chNFe"));
                    canc.ExecQuery();
                    continue;
                }
                // The two remaining kinds differ in where their fields are. A full document keeps
                // them under NFe and infNFe, a summary directly under its root, so inf and emit
                // are pointed at the right node and the code below serves both.
                const bool completo = raiz.LocalName() == "nfeProc";
                const auto inf = completo ? raiz.Child("NFe").Child("infNFe") : raiz;
                // The layout check takes the NFe element of a full document, which is the parent
                // of infNFe, or the root of a summary. A document with any refused field is
                // skipped and writes no row.
                if (!xml::CamposRecusados(completo ? xml::TLeiaute::NFe400 : xml::TLeiaute::ResNFe101,
                                          completo ? inf.Parent() : raiz)
                         .empty())
                    continue;
                // Only full documents carry the issuer's signature, so summaries pass by without
                // the check. It works on the tree already parsed, which avoids a second parse.
                if (completo && !xml::VerificarAssinaturaXml(x).Valida) continue;
                const auto emit = completo ? inf.Child("emit") : raiz;
                // For a full document the key is taken from the protocol and not from the note's
                // Id.
                ins.ParamByName("C")->SetAsString(completo ? Texto(raiz.Child("protNFe").Child("infProt"), "chNFe")
                                                           : Texto(raiz, "chNFe"));
                ins.ParamByName("CNPJ")->SetAsString(Texto(emit, "CNPJ"));
                ins.ParamByName("NOME")->SetAsString(Texto(emit, "xNome"));
                ins.ParamByName("IE")->SetAsString(Texto(emit, "IE"));
                // The first ten characters are the date alone: 2026-12-10T10:00:00-03:00 gives
                // 2026-12-10.
                ins.ParamByName("D")->SetAsString(
                    (completo ? Texto(inf.Child("ide"), "dhEmi") : Texto(raiz, "dhEmi")).substr(0, 10));
                ins.ParamByName("T")->SetAsString("S");
                // The amounts use a decimal point, so they are read with invariant settings
                // whatever the local ones are; text that is missing or not a number counts as 0.
                ins.ParamByName("V")->SetAsCurrency(rtl::Currency::FromDouble(rtl::StrToFloatDef(
                    completo ? Texto(inf.Child("total").Child("ICMSTot"), "vNF") : Texto(raiz, "vNF"), 0,
                    rtl::InvariantFormatSettings())));
                ins.ParamByName("NSU")->SetAsLargeInt(rtl::StrToInt64Def(nsu, 0));
                // The XML is stored inflated, as the text that was parsed.
                ins.ParamByName("XML")->SetAsBlob(doc);
                ins.ExecQuery();
            }
            // One commit covers all the rows of an answer.
            tr.Commit();
        }
    });
}

void BM_ProcessarDocZipLadoALado(benchmark::State& state) {
    db::TIBDatabase& bd = Base();
    // Called for its side effect: the answers are built here, so the first round does not pay for
    // them.
    Respostas();
    for (auto _ : state)
        bench::LadoALado(
            state, 7, "modulo", [&](int) { return PeloModulo(bd); }, "simples", [&](int) { return Simples(bd); });
    state.counters["pacotes"] = kRespostas * kPorResposta;
}
// The rounds are run inside LadoALado, so the library is told to make one iteration only, and to
// report wall time.
BENCHMARK(BM_ProcessarDocZipLadoALado)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
