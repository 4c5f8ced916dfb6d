#include "platform/xml/CamposDoLeiaute.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// An element repeated in a row beyond its maximum is named with its line,
// once for each run, wherever the rest of its group stands; up to the
// maximum it is sound.
TEST(CamposDoLeiaute, AnElementRepeatedBeyondItsMaximumIsNamed) {
    const std::string vNF = "<vNF>48.00</vNF>";
    const std::string digVal = "<digVal>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</digVal>";
    const struct {
        std::string xml;
        const char* esperado;
    } casos[] = {
        {Resumo(Sem(kCampos, vNF, vNF + "\n" + vNF)),
         "Elemento repetido além do máximo: vNF (em /resNFe/vNF[2], linha 2: o leiaute admite no máximo 1)\n"},
        // The last of its group, three in a row (one refusal); a group also short of a field.
        {Resumo(kCampos + "\n\n<cSitNFe>1</cSitNFe><cSitNFe>1</cSitNFe>"),
         "Elemento repetido além do máximo: cSitNFe (em /resNFe/cSitNFe[2], linha 3: o leiaute admite no máximo 1)\n"},
        {Resumo(Sem(Sem(kCampos, "<tpNF>1</tpNF>"), digVal, digVal + digVal)),
         "Campo obrigatório ausente: tpNF (em /resNFe)\n"
         "Elemento repetido além do máximo: digVal (em /resNFe/digVal[2], linha 1: o leiaute admite no máximo 1)\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(Recusas(c.xml), c.esperado);
    }
    const TXmlDocument doc = TXmlDocument::Parse(Resumo(Sem(kCampos, vNF, vNF + vNF)));
    const std::vector<TCampoRecusado> r = CamposRecusados(TLeiaute::ResNFe101, doc.Root());
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Motivo, TCampoRecusado::TMotivo::Excesso);
    EXPECT_EQ(r[0].Campos, std::vector<std::string>{"vNF"});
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

namespace xml {
namespace {

// A manifest of no other field than its modal: the refusals within infModal.
std::string DoModal(const std::string& documento, TLeiaute leiaute = TLeiaute::MDFe300) {
    const TXmlDocument doc = TXmlDocument::Parse(documento);
    std::string r;
    for (const TCampoRecusado& c : CamposRecusados(leiaute, doc.Root()))
        if (c.Caminho.find("/infModal") != std::string::npos || c.Motivo == TCampoRecusado::TMotivo::Versao)
            r += c.Texto + "\n";
    return r;
}
std::string Manifesto(const std::string& infModal, const std::string& versao = "3.00") {
    return "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe versao=\"" + versao +
           "\" Id=\"MDFe35240511222333000181580010000000011000000015\">" + infModal + "</infMDFe></MDFe>";
}
const std::string kVeiculo =
    "<veicTracao><placa>ABC1D23</placa><tara>8000</tara><condutor><xNome>JOSE</xNome><CPF>52998224725</CPF>"
    "</condutor><tpRod>01</tpRod><tpCar>02</tpCar><UF>SP</UF></veicTracao>";

// What a CT-e's or MDF-e's infModal holds is held to the layout of its
// element at infModal's version; one the document does not admit there, or
// of a version the build has no tables for, is named so.
TEST(CamposDoLeiaute, TheModalIsHeldToItsOwnLayout) {
    const struct {
        std::string xml;
        const char* esperado;
    } casos[] = {
        {Manifesto("<infModal versaoModal=\"3.00\"><rodo>" + kVeiculo + "</rodo></infModal>"), ""},
        {Manifesto("<infModal versaoModal=\"3.00\"><rodo>" + Sem(kVeiculo, "<tara>8000</tara>") + "</rodo></infModal>"),
         "Campo obrigatório ausente: tara (em /MDFe/infMDFe/infModal/rodo/veicTracao)\n"},
        {Manifesto("<infModal versaoModal=\"3.00\"><rodo>" +
                   Sem(kVeiculo, "<condutor><xNome>JOSE</xNome><CPF>52998224725</CPF></condutor>") + "</rodo></infModal>"),
         "Grupo obrigatório ausente: condutor (em /MDFe/infMDFe/infModal/rodo/veicTracao)\n"},
        {Manifesto("<infModal versaoModal=\"3.00\"><rodo>" + Sem(kVeiculo, "8000", "8000.5") + "</rodo></infModal>"),
         "Valor inválido em tara: '8000.5' (/MDFe/infMDFe/infModal/rodo/veicTracao/tara: não segue o padrão "
         "'0|[1-9]{1}[0-9]{0,5}')\n"},
        {Manifesto("<infModal versaoModal=\"3.00\"><rodo><infANTT><infCIOT><CIOT>123456789012</CIOT></infCIOT>"
                   "</infANTT>" + kVeiculo + "</rodo></infModal>"),
         "Campo obrigatório ausente em /MDFe/infMDFe/infModal/rodo/infANTT/infCIOT: CPF ou CNPJ\n"},
        {Manifesto("<infModal versaoModal=\"3.00\"/>"),
         "Grupo obrigatório ausente em /MDFe/infMDFe/infModal: rodo, aereo, aquav ou ferrov\n"},
        {Manifesto("<infModal versaoModal=\"3.00\"><rodoviario>" + kVeiculo + "</rodoviario></infModal>"),
         "Modal inválido em infModal: rodoviario (/MDFe/infMDFe/infModal: o leiaute admite rodo, aereo, aquav ou "
         "ferrov)\n"},
        {Manifesto("<infModal versaoModal=\"3.00\"><rodo xmlns=\"urn:outro\">" + kVeiculo + "</rodo></infModal>"),
         "Modal inválido em infModal: rodo (/MDFe/infMDFe/infModal: o leiaute admite rodo, aereo, aquav ou ferrov)\n"},
        {Manifesto("<infModal versaoModal=\"3.01\"><rodo>" + Sem(kVeiculo, "<tara>8000</tara>") + "</rodo></infModal>"),
         "Versão 3.01 do leiaute do modal rodoviário do MDF-e não é aceita: o sistema lê somente a versão 3.00 "
         "(em /MDFe/infMDFe/infModal/@versaoModal)\n"},
        // A document of another version: that alone, its fields unknown.
        {Manifesto("<infModal versaoModal=\"1.00\"><rodo/></infModal>", "1.00"),
         "Versão 1.00 do leiaute do MDF-e não é aceita: o sistema lê somente a versão 3.00 (em /MDFe/infMDFe/@versao)\n"},
        // The CT-e OS admits its own road modal alone.
        {"<CTeOS xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><infCte versao=\"4.00\" "
         "Id=\"CTe35240511222333000181670010000000011000000015\"><infCTeNorm><infModal versaoModal=\"4.00\"><rodo>"
         "<RNTRC>12345678</RNTRC></rodo></infModal></infCTeNorm></infCte></CTeOS>",
         "Modal inválido em infModal: rodo (/CTeOS/infCte/infCTeNorm/infModal: o leiaute admite rodoOS)\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(DoModal(c.xml, c.xml.starts_with("<CTeOS") ? TLeiaute::CTeOS400 : TLeiaute::MDFe300), c.esperado);
    }
}

TEST(CamposDoLeiaute, TheLayoutGoesOnIntoTheModal) {
    const TXmlDocument doc = TXmlDocument::Parse(Manifesto("<infModal versaoModal=\"3.00\"><rodo>" + kVeiculo +
                                                           "</rodo></infModal>"));
    const TXmlNode modal = doc.Root().Find("rodo");
    const TXmlNode tara = modal.Find("tara");
    EXPECT_EQ(NaturezaNoLeiaute(TLeiaute::MDFe300, modal), TNaturezaCampo::Grupo);
    EXPECT_EQ(NaturezaNoLeiaute(TLeiaute::MDFe300, modal.Find("veicTracao")), TNaturezaCampo::Grupo);
    EXPECT_EQ(NaturezaNoLeiaute(TLeiaute::MDFe300, tara), TNaturezaCampo::Valor);
    EXPECT_EQ(NaturezaNoLeiaute(TLeiaute::CTe400, tara), TNaturezaCampo::NaoDeclarado);
    const TParteDoLeiaute parte = ParteDoLeiaute(TLeiaute::MDFe300, tara);
    EXPECT_EQ(parte.Elemento.Raw(), modal.Raw());
    EXPECT_EQ(parte.Leiaute, TLeiaute::MDFeRodo300);
    EXPECT_EQ(ArquivoDoLeiaute(parte.Leiaute), "mdfeModalRodoviario_v3.00.xsd");
    EXPECT_FALSE(ParteDoLeiaute(TLeiaute::MDFe300, doc.Root()).Elemento);
    // At a version the build has no tables for, nothing is declared there.
    const TXmlDocument outra = TXmlDocument::Parse(Manifesto("<infModal versaoModal=\"3.01\"><rodo>" + kVeiculo +
                                                             "</rodo></infModal>"));
    EXPECT_EQ(NaturezaNoLeiaute(TLeiaute::MDFe300, outra.Root().Find("tara")), TNaturezaCampo::NaoDeclarado);
    EXPECT_FALSE(ParteDoLeiaute(TLeiaute::MDFe300, outra.Root().Find("tara")).Elemento);
}

}  // namespace
}  // namespace xml
