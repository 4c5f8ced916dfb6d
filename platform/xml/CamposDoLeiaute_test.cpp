#include "platform/xml/CamposDoLeiaute.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/xml/Xml.h"

namespace xml {
namespace {

// The distribution's summary of a note, every field of its layout there.
std::string Resumo(const std::string& campos) {
    return "<resNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\">" + campos + "</resNFe>";
}
const std::string kCampos =
    "<chNFe>35261212345678000195550010000020011200000017</chNFe><CNPJ>12345678000195</CNPJ>"
    "<xNome>EMPRESA TESTE LTDA</xNome><IE>110042490114</IE><dhEmi>2026-12-15T10:30:00-03:00</dhEmi>"
    "<tpNF>1</tpNF><vNF>48.00</vNF><digVal>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</digVal>"
    "<dhRecbto>2026-12-15T10:35:00-03:00</dhRecbto><nProt>135260000000001</nProt><cSitNFe>1</cSitNFe>";

std::string Sem(std::string texto, const std::string& de, const std::string& para = "") {
    const size_t p = texto.find(de);
    EXPECT_NE(p, std::string::npos) << de;
    if (p != std::string::npos) texto.replace(p, de.size(), para);
    return texto;
}

std::string Recusas(const std::string& xml) {
    const TXmlDocument doc = TXmlDocument::Parse(xml);
    std::string r;
    for (const TCampoRecusado& c : CamposRecusados(TLeiaute::ResNFe101, doc.Root())) r += c.Texto + "\n";
    return r;
}

// Each way a field can fail its layout, named as the user reads it; what
// is only out of order is the schema validation's, not a missing field.
TEST(CamposDoLeiaute, MissingFieldsAndValuesNotOfTheirFormAreNamed) {
    EXPECT_EQ(Recusas(Resumo(kCampos)), "");
    const struct {
        std::string xml;
        const char* esperado;
    } casos[] = {
        {Resumo(Sem(kCampos, "<vNF>48.00</vNF>")), "Campo obrigatório ausente: vNF (em /resNFe)\n"},
        {Resumo(Sem(kCampos, "<cSitNFe>1</cSitNFe>")), "Campo obrigatório ausente: cSitNFe (em /resNFe)\n"},
        {Resumo(Sem(kCampos, "<CNPJ>12345678000195</CNPJ>")), "Campo obrigatório ausente em /resNFe: CNPJ ou CPF\n"},
        {Resumo(Sem(Sem(kCampos, "<vNF>48.00</vNF>"), "<nProt>135260000000001</nProt>")),
         "Campos obrigatórios ausentes em /resNFe: vNF, nProt\n"},
        {Resumo(Sem(kCampos, "48.00", "48.00.00")),
         "Valor inválido em vNF: '48.00.00' (/resNFe/vNF: não segue o padrão "
         "'0|0\\.[0-9]{2}|[1-9]{1}[0-9]{0,12}(\\.[0-9]{2})?' do tipo TDec_1302)\n"},
        {Resumo(Sem(kCampos, "48.00", "")), "Valor inválido em vNF: '' (/resNFe/vNF: campo vazio)\n"},
        {Resumo(Sem(kCampos, "<nProt>135260000000001", "<nProt>1")),
         "Valor inválido em nProt: '1' (/resNFe/nProt: não segue o padrão '[0-9]{15}' do tipo TProt)\n"},
        {Sem(Resumo(kCampos), " versao=\"1.01\""), "Atributo obrigatório ausente: versao (em /resNFe)\n"},
        // Out of order: all there, so none missing.
        {Resumo(Sem(Sem(kCampos, "<vNF>48.00</vNF>"), "<cSitNFe>", "<vNF>48.00</vNF><cSitNFe>")), ""},
        // An element the layout does not know in the group: its place is
        // the schema's to refuse; the values around it are still read.
        {Resumo(Sem(Sem(kCampos, "<tpNF>1</tpNF>", "<tpNF>1</tpNF><extra>x</extra>"), "48.00", "4,80")),
         "Valor inválido em vNF: '4,80' (/resNFe/vNF: não segue o padrão "
         "'0|0\\.[0-9]{2}|[1-9]{1}[0-9]{0,12}(\\.[0-9]{2})?' do tipo TDec_1302)\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(Recusas(c.xml), c.esperado);
    }
    EXPECT_THROW(Recusas("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"/>"), EXmlError);
}

TEST(CamposDoLeiaute, TheLayoutTellsGroupsDecimalsAndValues) {
    const TXmlDocument doc = TXmlDocument::Parse(Resumo(Sem(kCampos, "<tpNF>", "<outro/><tpNF>")));
    const TXmlNode r = doc.Root();
    EXPECT_EQ(NaturezaNoLeiaute(TLeiaute::ResNFe101, r), TNaturezaCampo::Grupo);
    EXPECT_EQ(NaturezaNoLeiaute(TLeiaute::ResNFe101, r.Child("vNF")), TNaturezaCampo::Decimal);
    EXPECT_EQ(NaturezaNoLeiaute(TLeiaute::ResNFe101, r.Child("xNome")), TNaturezaCampo::Valor);
    EXPECT_EQ(NaturezaNoLeiaute(TLeiaute::ResNFe101, r.Child("nProt")), TNaturezaCampo::Valor);
    EXPECT_EQ(NaturezaNoLeiaute(TLeiaute::ResNFe101, r.Child("outro")), TNaturezaCampo::NaoDeclarado);
    EXPECT_EQ(NaturezaNoLeiaute(TLeiaute::NFe400, r.Child("vNF")), TNaturezaCampo::NaoDeclarado);
}

}  // namespace
}  // namespace xml
