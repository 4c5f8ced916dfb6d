// The ISSDSF layout (writer, reader, digest) and the ISSDSF, Siat and
// Campinas providers against the fake city server.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXProviderISSDSF.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Xml.h"
#include "platform/xml/testing/CamposObrigatorios.h"
#include "platform/xml/testing/CorpusGerado.h"
#include "platform/xml/testing/TestCertificates.h"

namespace quarv::nfse {
namespace dsf {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TRespostaTeste;
using teste::TServidorCidade;

// The host of the namespaces the DSF cities' messages carry, those of the
// published schemas the messages are validated against.
const std::string HostNs = "http://localhost:8080";
const std::string NsLote = HostNs + "/WsNFe2/lote";
const std::string NsLot = "http://issdsf.teste/WsNFe2/LoteRps.jws";

bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// Runs a shell command with its output thrown away and returns the status of std::system. Callers
// compare it with 0, so a tool that is not installed fails the check instead of skipping it.
int Executa(const std::string& comando) { return std::system((comando + " >/dev/null 2>&1").c_str()); }

// Whether a message file passes DSF's published schema (one of its requests).
bool ValidaNoSchema(const std::string& arquivo, const std::string& schema) {
    return teste::XmlValidoNoSchema(arquivo, std::string(QUARV_DATA_DIR) + "/schemas/nfse/DSF/1/" + schema);
}

// Returns what a command prints, read in pieces of up to 255 characters. The trim removes the
// final line break, without which the comparison with a digest would fail. A pipe that cannot be
// opened gives an empty string, and the command's exit status is not looked at.
std::string Saida(const std::string& comando) {
    std::string r;
    FILE* f = popen(comando.c_str(), "r");
    if (!f) return r;
    char b[256];
    while (fgets(b, sizeof b, f)) r += b;
    pclose(f);
    return rtl::Trim(r);
}

// Cuts out the text between the first opening and the first closing tag of a name. It is a plain
// text search, so a tag with a prefix or attributes is not found. In "<a>xy</a>" the tags are at 0
// and 5, and the cut is 5 - 0 - 1 - 2 = 2 characters from position 3, "xy". A tag that is not
// there gives the same empty result as an empty element.
std::string Entre(const std::string& texto, const std::string& nome) {
    const size_t a = texto.find("<" + nome + ">");
    const size_t b = texto.find("</" + nome + ">");
    if (a == std::string::npos || b == std::string::npos) return {};
    return texto.substr(a + nome.size() + 2, b - a - nome.size() - 2);
}

// Fills the note most tests start from. It has no service items, which the schema demands, so a
// test that sends it through ISSDSF adds one first. Several expected values come from here: 1500
// less 12.35 is the 1487.65 in the digest text, and the six-digit activity 620150 becomes
// 620150000 in the RPS.
void PreencherNota(TNFSe& n, const std::string& numero = "15") {
    n.IdentificacaoRps.Numero = numero;
    // The series of the provision: a number, as the city's schema has it.
    n.IdentificacaoRps.Serie = "99";
    n.DataEmissao = rtl::EncodeDate(2024, 3, 5);
    // The RPS date carries a time, unlike DataEmissao: the element shows 10:20:30 while the digest
    // text uses just the day.
    n.DataEmissaoRps = rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(10, 20, 30, 0);
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "123456";
    n.Prestador.RazaoSocial = "Empresa";
    n.Prestador.Endereco.xMunicipio = "Campinas";
    n.Servico.Tributacao = ttTributavel;
    n.Servico.Operacao = opSemDeducao;
    n.Servico.CodigoCnae = "620150";
    n.Servico.CodigoMunicipio = "3509502";
    n.Servico.Valores.ValorServicos = 1500;
    n.Servico.Valores.ValorDeducoes = rtl::Currency::FromDouble(12.35);
    n.Servico.Valores.Aliquota = 5;
    n.Servico.Valores.IssRetido = stNormal;
    n.Tomador.IdentificacaoTomador.CpfCnpj = "11.222.333/0001-81";
    n.Tomador.RazaoSocial = "Cliente";
    n.Tomador.Endereco.CodigoMunicipio = "3509502";
    n.Tomador.Endereco.xMunicipio = "Campinas";
    n.Tomador.Endereco.CEP = "13015-000";
    n.OutrasInformacoes = "Servico prestado";
}

// An answer as the city gives it: the document escaped in <op>Return.
TRespostaTeste Retorno(const std::string& operacao, const std::string& documento) {
    // The document travels as text inside the Return element, so its markup is escaped once here
    // and the provider has to unescape it before parsing. The XML declaration is added here; a
    // document passed in must not bring its own.
    return TServidorCidade::Soap11("<ns1:" + operacao + "Response xmlns:ns1=\"" + NsLot + "\"><" + operacao +
                                   "Return>" +
                                   xml::EscapeText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + documento) + "</" +
                                   operacao + "Return></ns1:" + operacao + "Response>");
}

// Only the root carries the prefix. The children are in no namespace, as in the messages the
// provider sends.
std::string Doc(const std::string& raiz, const std::string& conteudo) {
    return "<ns1:" + raiz + " xmlns:ns1=\"" + NsLote + "\">" + conteudo + "</ns1:" + raiz + ">";
}

// A whole NFS-e as the city answers it: every element its layout requires,
// in the schema's order (with the keys some cities put before them, which
// the schema does not know, when `chaves`).
std::string Nota(const std::string& numero, const std::string& rps, bool chaves = false) {
    // For number 900 the verification code is CV900ABC. The city appears as 6291, DSF's own code
    // for Campinas, which the reader turns into 3509502.
    return "<Nota>" +
           (chaves ? "<ChaveRPS><NumeroRPS>" + rps + "</NumeroRPS></ChaveRPS><ChaveNFe><NumeroNFe>" + numero +
                         "</NumeroNFe></ChaveNFe>"
                   : std::string()) +
           "<NumeroNota>" + numero + "</NumeroNota><DataProcessamento>2024-03-05T11:00:00</DataProcessamento>"
           "<CodigoVerificacao>CV" + numero + "ABC</CodigoVerificacao><InscricaoMunicipalPrestador>123456"
           "</InscricaoMunicipalPrestador><RazaoSocialPrestador>Empresa</RazaoSocialPrestador><TipoRPS>RPS</TipoRPS>"
           "<SerieRPS>NF</SerieRPS><NumeroRPS>" + rps + "</NumeroRPS><DataEmissaoRPS>2024-03-05T10:20:30"
           "</DataEmissaoRPS><SituacaoRPS>N</SituacaoRPS><CPFCNPJTomador>11222333000181</CPFCNPJTomador>"
           "<RazaoSocialTomador>A &amp; B</RazaoSocialTomador><TipoLogradouroTomador>Rua</TipoLogradouroTomador>"
           "<LogradouroTomador>das Flores</LogradouroTomador><NumeroEnderecoTomador>10</NumeroEnderecoTomador>"
           "<TipoBairroTomador>Bairro</TipoBairroTomador><BairroTomador>Centro</BairroTomador><CidadeTomador>6291"
           "</CidadeTomador><CidadeTomadorDescricao>Campinas</CidadeTomadorDescricao><CodigoAtividade>620150000"
           "</CodigoAtividade><AliquotaAtividade>5</AliquotaAtividade><TipoRecolhimento>A</TipoRecolhimento>"
           "<MunicipioPrestacao>6291</MunicipioPrestacao><MunicipioPrestacaoDescricao>Campinas"
           "</MunicipioPrestacaoDescricao><Operacao>A</Operacao><Tributacao>T</Tributacao></Nota>";
}

// Runs the component, with a certificate and the installed schemas, against a fake city whose
// answers depend on the operation in the request. SetUp selects ISSDSF and a test may call Usar
// again for another provider. The members below are read when a request arrives, so changing them
// between two calls changes the next answer.
class ISSDSF : public ::testing::Test {
protected:
    void SetUp() override { Usar("ISSDSF"); }
    // Points the component at a provider and layout version. The settings have two sections: the
    // provider's own holds the address and namespaces, the city's names the provider and the
    // version.
    void Usar(const std::string& provedor, const std::string& versao = "1.00") {
        RegistrarProvedoresNFSe();
        TConfiguracoesNFSe& c = a.Componente.Configuracoes();
        c.Geral().Emitente.CNPJ = "12345678000195";
        c.Geral().Emitente.InscMun = "123456";
        c.Geral().Emitente.RazSocial = "Emprésa & Cia";
        // The section below gives just the production keys, those beginning with Pro, so the
        // environment has to be production for the address to be found.
        c.WebServices().Ambiente = taProducao;
        a.UsarCertificado();
        // The schemas installed beside the programs, which the messages are checked against.
        c.Arquivos().SetPathSchemas(std::string(QUARV_PASTA_PROGRAMAS) + "/Schemas/");
        a.UsarCidade(3509502, "[" + provedor + "]\nProRecepcionar=" + s.Url("/dsf") + "\nProNameSpace=" + NsLot +
                                  "\nProXMLNameSpace=" + HostNs + "\n[3509502]\nNome=Campinas\nUF=SP\nProvedor=" +
                                  provedor + "\nVersao=" + versao + "\n");
        s.Rota("POST", "/dsf", [this](const TRequisicaoTeste& q) { return Responder(q); });
    }
    // The cast is to a reference: a provider of another class throws std::bad_cast. It also needs
    // a provider to be selected, so it does not fit the end of DsfCampinasOwnSeries, where there
    // is none.
    TREZoNFSeProviderISSDSF& Provedor() { return dynamic_cast<TREZoNFSeProviderISSDSF&>(*a.Componente.Provider()); }
    // The note stays in the component's list and the returned reference points into it; the next
    // EmitirLote sends it with whatever was changed meanwhile.
    TNotaFiscal& NovaNota(const std::string& numero) {
        TNotaFiscal& n = a.Componente.NotasFiscais().New();
        PreencherNota(n.NFSe(), numero);
        return n;
    }
    // The message as the city reads it out of the request.
    static std::string Mensagem(const TRequisicaoTeste& q) {
        // ISSDSF wraps the message in CDATA and Siat escapes it, so both forms are undone here.
        // The opening mark has 9 characters and the closing one 3, hence the 12 taken off the
        // length.
        const std::string m = Entre(q.Corpo, "mensagemXml");
        if (rtl::StartsStr("<![CDATA[", m)) return m.substr(9, m.size() - 12);
        return DecodificarEntidades(m);
    }
    // The operation element of a request ("enviarSincrono").
    static std::string Operacao(const TRequisicaoTeste& q) {
        // Finds the first tag with the lot prefix and returns its name. For "<lot:enviarSincrono>"
        // at 0 the closing bracket is at 19, which leaves 19 - 0 - 5 = 14 characters. A body
        // without that prefix gives an empty name.
        const size_t a = q.Corpo.find("<lot:");
        if (a == std::string::npos) return {};
        return q.Corpo.substr(a + 5, q.Corpo.find('>', a) - a - 5);
    }
    // Returns the latest request of an operation, since later matches overwrite earlier ones. If
    // there was none, the result is a blank request with an empty body, which a test can check
    // for.
    TRequisicaoTeste Recebida(const std::string& operacao) {
        TRequisicaoTeste r;
        for (const TRequisicaoTeste& q : s.Recebidas())
            if (Operacao(q) == operacao) r = q;
        return r;
    }
    TRespostaTeste Responder(const TRequisicaoTeste& q) {
        // A status other than 0 means that a test has set a fixed answer, and it goes out for any
        // operation.
        if (Resposta.Status != 0) return Resposta;
        const std::string op = Operacao(q);
        // The header is left open: the branches that use it add their own fields and close it.
        const std::string cab = "<Cabecalho><CodCidade>6291</CodCidade><Sucesso>true</Sucesso>";
        // The three ways of sending share one answer, which ties RPS 15 to note 900 whatever notes
        // the batch held.
        if (op == "enviarSincrono" || op == "enviar" || op == "testeEnviar")
            return Retorno(op, Doc("RetornoEnvioLoteRPS",
                                   cab + "<NumeroLote>4321</NumeroLote></Cabecalho>" + AlertaEnvio +
                                       "<ChavesNFSeRPS><ChaveNFSeRPS><ChaveRPS><NumeroRPS>15</NumeroRPS><SerieRPS>NF"
                                       "</SerieRPS></ChaveRPS><ChaveNFe><NumeroNFe>900</NumeroNFe>"
                                       "<CodigoVerificacao>CV900</CodigoVerificacao></ChaveNFe></ChaveNFSeRPS>"
                                       "</ChavesNFSeRPS>"));
        if (op == "consultarLote")
            return Retorno(op, Doc("RetornoConsultaLote",
                                   cab + "<NumeroLote>4321</NumeroLote><DataEnvioLote>2024-03-05T10:00:00"
                                         "</DataEnvioLote></Cabecalho><ListaNFSe><ConsultaNFSe><NumeroNFe>900"
                                         "</NumeroNFe><CodigoVerificacao>CV900</CodigoVerificacao><NumeroRPS>15"
                                         "</NumeroRPS><SerieRPS>NF</SerieRPS><URLNotaFiscal>http://nota.teste/?a=1&amp;b=2"
                                         "</URLNotaFiscal></ConsultaNFSe></ListaNFSe>"));
        if (op == "consultarNFSeRps")
            return Retorno(op, Doc("RetornoConsultaNFSeRPS",
                                   cab + "</Cabecalho><NotasConsultadas>" + Nota("900", "15") + "</NotasConsultadas>"));
        // Two notes with their key groups in front, 900 for RPS 15 and 901 for RPS 16, so that a
        // test can see one matched and one added or updated.
        if (op == "consultarNota")
            return Retorno(op, Doc("RetornoConsultaNotas", cab + "</Cabecalho><Notas>" + Nota("900", "15", true) +
                                                               Nota("901", "16", true) + "</Notas>"));
        // CancNumero can be emptied, and then the RPS number 16 and the code are what is left to
        // match the cancelled note by.
        if (op == "cancelar")
            return Retorno(op, Doc("RetornoCancelamentoNFSe",
                                   cab + "</Cabecalho><NotasCanceladas><Nota><InscricaoMunicipalPrestador>123456"
                                         "</InscricaoMunicipalPrestador>" + CancNumero + "<NumeroRPS>16</NumeroRPS>"
                                         "<CodigoVerificacao>CV901</CodigoVerificacao></Nota></NotasCanceladas>"));
        // This header differs from the others: the city is in CodCid and there is no Sucesso
        // element, yet the answer has to count as a success.
        if (op == "consultarSequencialRps")
            return Retorno(op, Doc("RetornoConsultaSeqRps",
                                   "<Cabecalho><CodCid>6291</CodCid><IMPrestador>123456</IMPrestador>"
                                   "<CPFCNPJRemetente>12345678000195</CPFCNPJRemetente><NroUltimoRps>77"
                                   "</NroUltimoRps></Cabecalho>"));
        // An operation not foreseen above gets a server error, so a wrongly named request shows up
        // as a failure.
        return TRespostaTeste{500, "sem rota", "text/plain", {}, 0};
    }

    // Placed between the header and the keys of a sending answer; empty means an answer without
    // alerts.
    std::string AlertaEnvio;
    std::string CancNumero = "<NumeroNota>901</NumeroNota>";
    // Status 0 is no HTTP status and stands for "build the usual answer".
    TRespostaTeste Resposta{0, "", "", {}, 0};
    // Declared before the component so that it outlives it, and after the answer members, which
    // its handler uses.
    TServidorCidade s;
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// ---------------------------------------------------------------------------
// The digest and the RPS element

TEST_F(ISSDSF, DsfDigestIsSha1OfTheFixedWidthText) {
    // Checks the fixed-width text field by field and then the digest in the XML. Numbers are
    // padded with zeros on the left and texts with blanks on the right: registration 123456 fills
    // 11 places and the series "NF" fills 5. Amounts are in cents over 15 places, the first being
    // the net value: 1500 - 12.35 = 1487.65 gives 000000000148765, and the deduction gives
    // 000000000001235.
    TNFSe n;
    PreencherNota(n);
    TNFSeW_ISSDSF w(Provedor(), n);
    const std::string texto = w.TextoAssinatura();
    EXPECT_EQ(texto, "00000123456" "NF   " "000000000015" "20240305" "T " "N" "N" "000000000148765"
                     "000000000001235" "0620150000" "11222333000181");
    const std::string xml = a.Escrever(n);
    const std::string digest = Entre(xml, "Assinatura");
    // The text goes to a file so that Python can hash the same bytes, an implementation
    // independent of the one under test.
    rtl::WriteFileBytes(a.Pasta + "/texto.txt", texto);
    EXPECT_EQ(digest, Saida("python3 -c \"import hashlib,sys;print(hashlib.sha1(open(sys.argv[1],'rb').read())"
                            ".hexdigest())\" '" + a.Pasta + "/texto.txt'"));
    // A SHA-1 in hexadecimal has 40 digits. Without this check two empty strings, from a digest
    // that was not written and a Python that did not run, would compare as equal.
    EXPECT_EQ(digest.size(), 40u);

    // Each field changes the digest: the day and the status too.
    struct Caso {
        const char* Nome;
        std::function<void(TNFSe&)> Mudar;
    } casos[] = {
        {"dia", [](TNFSe& x) { x.DataEmissaoRps += 1; }},
        {"situação", [](TNFSe& x) { x.StatusRps = srCancelado; }},
        {"retido", [](TNFSe& x) { x.Servico.Valores.IssRetido = stRetencao; }},
        {"tomador", [](TNFSe& x) { x.Tomador.IdentificacaoTomador.CpfCnpj = "52998224725"; }},
    };
    // Every case starts from a freshly filled note, so the difference in the digest comes from
    // that one change.
    for (const Caso& c : casos) {
        TNFSe m;
        PreencherNota(m);
        c.Mudar(m);
        EXPECT_NE(Entre(a.Escrever(m), "Assinatura"), digest) << c.Nome;
    }
}

// Writes one RPS twice, first with the optional parts empty and then with them filled, and reads
// the second one back. The expected pieces are runs of neighbouring elements, so they fix the
// order as well as the values.
TEST_F(ISSDSF, DsfRpsElement) {
    TNFSe n;
    PreencherNota(n);
    // The writer keeps the digits, takes the last eight as the number and leaves the rest as the
    // area code. So 19987654321 becomes 199 and 87654321, and 1932345678 becomes 19 and 32345678.
    n.Prestador.Contato.Telefone = "(19) 98765-4321";
    n.Tomador.Contato.Telefone = "1932345678";
    n.Servico.Valores.ValorPis = rtl::Currency::FromDouble(12.5);
    // The bar stands for a line break: it is written as an escaped "<br >" and read back as a
    // carriage return and line feed.
    n.OutrasInformacoes = "linha 1|linha 2 & mais";
    std::string alertas;
    const std::string x = a.Escrever(n, &alertas);
    rtl::teste::GuardarAmostra("nfse/ISSDSF", "rps.xml", x);
    EXPECT_TRUE(rtl::StartsStr("<RPS Id=\"Rps_15\"><Assinatura>", x)) << x;
    for (const char* parte :
         {"<SerieRPS>NF</SerieRPS><NumeroRPS>15</NumeroRPS><DataEmissaoRPS>2024-03-05T10:20:30</DataEmissaoRPS>"
          "<SituacaoRPS>N</SituacaoRPS><SeriePrestacao>99</SeriePrestacao>",
          "<CodigoAtividade>620150000</CodigoAtividade><AliquotaAtividade>5</AliquotaAtividade>"
          "<TipoRecolhimento>A</TipoRecolhimento><MunicipioPrestacao>6291</MunicipioPrestacao>",
          "<Operacao>A</Operacao><Tributacao>T</Tributacao><ValorPIS>12.50</ValorPIS><ValorCOFINS>0</ValorCOFINS>",
          "<DescricaoRPS>linha 1&lt;br &gt;linha 2 &amp; mais</DescricaoRPS>",
          "<DDDPrestador>199</DDDPrestador><TelefonePrestador>87654321</TelefonePrestador>"
          "<DDDTomador>19</DDDTomador><TelefoneTomador>32345678</TelefoneTomador>"})
        EXPECT_TRUE(Contem(x, parte)) << parte << "\n" << x;
    // Nothing was set for these groups, and the RPS is not cancelled, so they have to be absent
    // rather than empty.
    for (const char* ausente : {"SerieRPSSubstituido", "Deducoes", "Itens", "CodigoServico", "MotCancelamento"})
        EXPECT_FALSE(Contem(x, ausente)) << ausente;

    // Replaced RPS without series, a cancelled one, eleven items.
    n.RpsSubstituido.Numero = "14";
    // A cancelled RPS without a reason still writes MotCancelamento, as an empty element, and the
    // writer reports it as an alert.
    n.StatusRps = srCancelado;
    // With just eight digits there is nothing left for the area code, which is written as an empty
    // element.
    n.Prestador.Contato.Telefone = "87654321";
    // One item more than the ten allowed. The limit produces an alert but does not cut the list:
    // eleven items are expected in the XML.
    for (int i = 0; i < 11; ++i) {
        TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
        it.Descricao = "Item " + std::to_string(i);
        it.Quantidade = 1;
        it.ValorUnitario = 150;
        it.ValorTotal = 150;
    }
    TDeducaoCollectionItem& d = n.Servico.Deducao.New();
    d.DeducaoPor = dpValor;
    d.TipoDeducao = tdSubEmpreitada;
    d.ValorDeduzir = rtl::Currency::FromDouble(12.35);
    const std::string y = a.Escrever(n, &alertas);
    // The replaced RPS was given a number and no series, so the series falls back to NF.
    EXPECT_TRUE(Contem(y, "<SerieRPSSubstituido>NF</SerieRPSSubstituido><NumeroNFSeSubstituida/>"
                          "<NumeroRPSSubstituido>14</NumeroRPSSubstituido>"))
        << y;
    EXPECT_TRUE(Contem(y, "<DDDPrestador/><TelefonePrestador>87654321</TelefonePrestador>")) << y;
    EXPECT_TRUE(Contem(y, "<MotCancelamento/>")) << y;
    EXPECT_TRUE(Contem(y, "<Deducoes><Deducao><DeducaoPor>Valor</DeducaoPor><TipoDeducao>Despesas com Subempreitada"
                          "</TipoDeducao><PercentualDeduzir>0</PercentualDeduzir><ValorDeduzir>12.35</ValorDeduzir>"
                          "</Deducao></Deducoes>"))
        << y;
    EXPECT_TRUE(Contem(y, "<Item><DiscriminacaoServico>Item 0</DiscriminacaoServico><Quantidade>1</Quantidade>"
                          "<ValorUnitario>150</ValorUnitario><ValorTotal>150</ValorTotal><Tributavel>S</Tributavel>"
                          "</Item>"))
        << y;
    size_t itens = 0;
    for (size_t p = y.find("<Item>"); p != std::string::npos; p = y.find("<Item>", p + 1)) ++itens;
    EXPECT_EQ(itens, 11u);
    EXPECT_TRUE(Contem(alertas, "Máximo 10")) << alertas;
    EXPECT_TRUE(Contem(alertas, "MotCancelamento")) << alertas;

    // Read back: the RPS values, and the deduction kind written without the
    // hyphen reads back as none.
    const auto r = a.Ler(y);
    // The root element decides what was read: RPS here, and an NFS-e for a Nota in the next test.
    EXPECT_EQ(r->tpXML, txmlRPS);
    EXPECT_EQ(r->IdentificacaoRps.Numero, "15");
    EXPECT_EQ(r->IdentificacaoRps.Serie, "99") << "SeriePrestacao replaces SerieRPS";
    EXPECT_EQ(r->StatusRps, srCancelado);
    EXPECT_EQ(r->RpsSubstituido.Numero, "14");
    // The city code 6291 of the XML is translated back to the IBGE code.
    EXPECT_EQ(r->Servico.CodigoMunicipio, "3509502");
    EXPECT_EQ(r->Servico.Tributacao, ttTributavel);
    EXPECT_EQ(r->OutrasInformacoes, "linha 1\r\nlinha 2 & mais");
    EXPECT_EQ(r->Servico.ItemServico.Count(), 11);
    // The total is taken from the items read, 11 times 150, and not from the 1500 that the note
    // had before writing.
    EXPECT_EQ(r->Servico.Valores.ValorServicos, rtl::Currency(1650));
    ASSERT_EQ(r->Servico.Deducao.Count(), 1);
    EXPECT_EQ(r->Servico.Deducao[0].TipoDeducao, tdNenhum);
    EXPECT_EQ(r->Servico.Valores.ValorDeducoes, rtl::Currency::FromDouble(12.35));
}

// Reads notes as a city returns them, with values the note does not state worked out from its
// items and rates.
TEST_F(ISSDSF, DsfReadsReturnedNFSe) {
    TNFSe base;
    // Builds a note from a common part and the elements a case adds. The situation letter X is
    // unknown on purpose, the verification code comes under a shorter element name, and the link
    // is escaped twice, so that one parse alone would leave "&amp;" in it.
    auto ler = [&](const std::string& extra) {
        return a.Ler("<Nota><NumeroNota>900</NumeroNota><CodigoVerificao>CV</CodigoVerificao><DataEmissaoRPS>"
                     "2024-03-05</DataEmissaoRPS><SituacaoRPS>X</SituacaoRPS><RazaoSocialTomador>T</RazaoSocialTomador>"
                     "<CidadeTomador>6291</CidadeTomador><CodigoAtividade>620150000</CodigoAtividade>"
                     "<MunicipioPrestacao>6291</MunicipioPrestacao><MunicipioPrestacaoDescricao>Campinas"
                     "</MunicipioPrestacaoDescricao><AliquotaAtividade>5</AliquotaAtividade>"
                     "<ValorPIS>10</ValorPIS><URLNotaFiscal>http://n/?a=1&amp;amp;b=2</URLNotaFiscal>" +
                     extra + "</Nota>");
    };
    // The lower-case r must be recognized as tax withheld. With it, one item of 1000 at 5 percent
    // gives a tax of 50, which is also the withheld amount.
    const auto n = ler("<TipoRecolhimento>r</TipoRecolhimento><Operacao>A</Operacao><Tributacao>T</Tributacao>"
                       "<Itens><Item><DiscriminacaoServico>a</DiscriminacaoServico><Quantidade>1</Quantidade>"
                       "<ValorUnitario>1000</ValorUnitario><ValorTotal>1000</ValorTotal></Item></Itens>");
    EXPECT_EQ(n->tpXML, txmlNFSe);
    EXPECT_EQ(n->Numero, "900");
    EXPECT_EQ(n->CodigoVerificacao, "CV");
    EXPECT_EQ(n->StatusRps, srNormal) << "any other letter reads as normal for an NFS-e";
    EXPECT_EQ(n->DataEmissao, rtl::EncodeDate(2024, 3, 5));
    EXPECT_EQ(n->Tomador.Endereco.CodigoMunicipio, "3509502");
    EXPECT_EQ(n->Tomador.Endereco.xMunicipio, "Campinas");
    EXPECT_EQ(n->Servico.MunicipioIncidencia, 3509502);
    EXPECT_EQ(n->Servico.OutroMunicipio, "Campinas");
    EXPECT_EQ(n->NaturezaOperacao, no2) << "service city differs from the provider's (empty)";
    const TValores& v = n->Servico.Valores;
    EXPECT_EQ(v.IssRetido, stRetencao);
    EXPECT_EQ(v.ValorIss, rtl::Currency(50));
    EXPECT_EQ(v.ValorIssRetido, rtl::Currency(50));
    EXPECT_EQ(v.ValorLiquidoNfse, rtl::Currency(940)) << "1000 - 50 - 10 of PIS";
    EXPECT_EQ(n->Link, "http://n/?a=1&b=2");
    // Operation "D" with taxation "K" keeps no5.
    EXPECT_EQ(ler("<Operacao>D</Operacao><Tributacao>K</Tributacao>")->NaturezaOperacao, no5);
    // An RPS with an unknown situation letter is cancelled.
    EXPECT_EQ(a.Ler("<RPS><NumeroRPS>1</NumeroRPS><SituacaoRPS>X</SituacaoRPS></RPS>")->StatusRps, srCancelado);
    // An empty text and one with an unclosed element both have to throw. The reader is used
    // directly here, and its Arquivo member takes the XML text itself.
    for (const char* ruim : {"", "<Nota><a></Nota>"}) {
        TNFSe x;
        auto leitor = Provedor().NovoLeitorXml(x);
        leitor->Arquivo = ruim;
        EXPECT_ANY_THROW(leitor->LerXml()) << ruim;
    }
}

// ---------------------------------------------------------------------------
// The provider against the fake city

TEST_F(ISSDSF, DsfBatchSentAndQueried) {
    // The three notes are deliberately out of date order, 5, 1 and 9 March: the header must give
    // the earliest and the latest date, 2024-03-01 and 2024-03-09, and not those of the first and
    // last note.
    NovaNota("15").NFSe().DataEmissao = rtl::EncodeDate(2024, 3, 5);
    NovaNota("16").NFSe().DataEmissao = rtl::EncodeDate(2024, 3, 1);
    NovaNota("17").NFSe().DataEmissao = rtl::EncodeDate(2024, 3, 9);
    TNotasFiscais& notas = a.Componente.NotasFiscais();
    TItemServicoCollectionItem& i1 = notas[0].NFSe().Servico.ItemServico.New();
    i1.Descricao = "Suporte";
    i1.ValorTotal = 1000;
    // The header's totals come from the items: 1000 + 200 + 300 = 1500 in services and 12.35 in
    // deductions, from this item alone. Adding up the notes' own values would give 4500 and 37.05.
    i1.ValorDeducoes = rtl::Currency::FromDouble(12.35);
    TItemServicoCollectionItem& i2 = notas[1].NFSe().Servico.ItemServico.New();
    i2.Descricao = "Visita";
    i2.ValorTotal = 200;
    // DSF's schema wants every RPS with its items.
    TItemServicoCollectionItem& i3 = notas[2].NFSe().Servico.ItemServico.New();
    i3.Descricao = "Treinamento";
    i3.ValorTotal = 300;
    notas[2].NFSe().OutrasInformacoes = "Peças & serviços <urgente>";
    // The text to sign is taken from the first note before sending, as a reference for checking
    // the note's signature with openssl further down.
    const std::string texto = Provedor().TextoAssinaturaRps(notas[0].NFSe());
    a.Componente.EmitirLote("1");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << e.Erros.Texto();
    // The city's batch number serves as the protocol, and the query below passes it back.
    EXPECT_EQ(e.Protocolo, "4321");
    EXPECT_EQ(e.NumeroNota, "900");
    EXPECT_EQ(e.CodigoVerificacao, "CV900");

    const TRequisicaoTeste q = Recebida("enviarSincrono");
    EXPECT_TRUE(Contem(q.Corpo, "xmlns:lot=\"" + NsLot + "\"")) << q.Corpo;
    EXPECT_TRUE(Contem(q.Corpo, "<lot:enviarSincrono><mensagemXml><![CDATA[<ns1:ReqEnvioLoteRPS")) << q.Corpo;
    const std::string lote = Mensagem(q);
    const std::string arquivo = rtl::teste::GuardarAmostra("nfse/ISSDSF", "lote.xml", lote);
    // A search backwards from position 0 finds the text only at the very start, so this compares
    // the whole opening of the batch. The sender's name was configured as "Emprésa & Cia" and
    // arrives without the accent and with the ampersand escaped.
    EXPECT_EQ(lote.rfind("<ns1:ReqEnvioLoteRPS xmlns:ns1=\"" + NsLote + "\" xmlns:tipos=\"" + HostNs +
                             "/WsNFe2/tp\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                             "xsi:schemaLocation=\"" + NsLote + " " + HostNs + "/WsNFe2/xsd/ReqEnvioLoteRPS.xsd\">"
                             "<Cabecalho><CodCidade>6291</CodCidade><CPFCNPJRemetente>12345678000195"
                             "</CPFCNPJRemetente><RazaoSocialRemetente>Empresa &amp; Cia</RazaoSocialRemetente>"
                             "<transacao>false</transacao><dtInicio>2024-03-01</dtInicio><dtFim>2024-03-09</dtFim>"
                             "<QtdRPS>3</QtdRPS><ValorTotalServicos>1500</ValorTotalServicos><ValorTotalDeducoes>"
                             "12.35</ValorTotalDeducoes><Versao>1</Versao><MetodoEnvio>WS</MetodoEnvio></Cabecalho>"
                             "<Lote Id=\"Lote_1\"><RPS Id=\"Rps_15\">",
                         0),
              0u)
        << lote;
    // The accents may travel as numeric references or be replaced by plain letters; in both cases
    // the markup characters have to be escaped exactly once.
    EXPECT_TRUE(Contem(lote, "<DescricaoRPS>Pe&#231;as &amp; servi&#231;os &lt;urgente&gt;</DescricaoRPS>") ||
                Contem(lote, "<DescricaoRPS>Pecas &amp; servicos &lt;urgente&gt;</DescricaoRPS>"))
        << lote;
    EXPECT_EQ(Executa("xmllint --noout '" + arquivo + "'"), 0);
    EXPECT_TRUE(ValidaNoSchema(arquivo, "ReqEnvioLoteRPS.xsd")) << lote;
    // The signature refers to the batch by its Id. Without a DTD xmlsec1 does not know that this
    // attribute is an identifier, so the option names it; otherwise the reference could not be
    // resolved.
    EXPECT_EQ(Executa("xmlsec1 --verify --id-attr:Id Lote --trusted-pem '" + a.Pasta + "/ca.pem' '" + arquivo + "'"), 0)
        << "the batch signature";
    // The note's own signature: RSA/SHA-1 of the provider's text.
    const std::string sig = a.Pasta + "/rps.sig", txt = a.Pasta + "/rps.txt";
    rtl::WriteFileBytes(txt, texto);
    // Sending leaves the note's signature in Assinatura as Base64, while openssl wants the raw
    // bytes.
    rtl::WriteFileBytes(sig, rtl::Base64Decode(notas[0].NFSe().Assinatura));
    rtl::WriteFileBytes(a.Pasta + "/cert.pem", TAmbienteNFSe::Certificado().CertPem);
    // openssl verifies with a bare public key, so it is first taken out of the certificate. A
    // failure stops the test here, because the next check would mean nothing without the key.
    ASSERT_EQ(Executa("openssl x509 -pubkey -noout -in '" + a.Pasta + "/cert.pem' -out '" + a.Pasta + "/pub.pem'"), 0);
    EXPECT_EQ(Executa("openssl dgst -sha1 -verify '" + a.Pasta + "/pub.pem' -signature '" + sig + "' '" + txt + "'"), 0);
    EXPECT_EQ(texto.size(), 11u + 5 + 12 + 8 + 2 + 1 + 1 + 15 + 15 + 10 + 15);

    // The batch query of the city's batch.
    a.Componente.ConsultarLoteRps(e.Protocolo, "1");
    const std::string consulta = Mensagem(Recebida("consultarLote"));
    // The saved sample is what the schema check reads, so a failing message can be inspected as a
    // file.
    EXPECT_TRUE(ValidaNoSchema(rtl::teste::GuardarAmostra("nfse/ISSDSF", "consulta-lote.xml", consulta),
                               "ReqConsultaLote.xsd"))
        << consulta;
    EXPECT_TRUE(Contem(consulta, "<Cabecalho><CodCidade>6291</CodCidade><CPFCNPJRemetente>12345678000195"
                                 "</CPFCNPJRemetente><Versao>1</Versao><NumeroLote>4321</NumeroLote></Cabecalho>"))
        << consulta;
    const TNFSeConsultaLoteRpsResponse& l = a.Componente.WebService().ConsultaLoteRps;
    ASSERT_TRUE(l.Sucesso) << l.Erros.Texto();
    EXPECT_EQ(l.NumeroNota, "900");
    ASSERT_EQ(l.Resumos.Count(), 1);
    // The link was escaped once inside the document, so here a single level is undone.
    EXPECT_EQ(l.Resumos[0].Link, "http://nota.teste/?a=1&b=2");
    EXPECT_EQ(l.Data, rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(10, 0, 0, 0));

    // An alert alone leaves the batch unsuccessful.
    AlertaEnvio = "<Alertas><Alerta><Codigo>10</Codigo><Descricao>Aviso</Descricao></Alerta></Alertas>";
    // e refers to the same response object as before; the second sending overwrites its result.
    a.Componente.EmitirLote("2");
    EXPECT_FALSE(e.Sucesso);
    EXPECT_TRUE(e.Erros.Empty());
    ASSERT_EQ(e.Alertas.Count(), 1);
    EXPECT_EQ(e.Alertas[0].Descricao, "Aviso");
}

// Each message is checked against DSF's schema before it is sent: a series of
// the provision that is not a number, or a taker without a city, stops the
// batch with the schema's complaint, and nothing reaches the city.
TEST_F(ISSDSF, DsfValidatesBeforeSending) {
    // Pairs a label for the failure message with the change that spoils a valid note.
    struct Caso {
        const char* Nome;
        std::function<void(TNFSe&)> Estragar;
    } casos[] = {
        {"série", [](TNFSe& n) { n.IdentificacaoRps.Serie = "A"; }},
        {"cidade do tomador", [](TNFSe& n) { n.Tomador.Endereco.CodigoMunicipio.clear(); }},
        {"sem itens", [](TNFSe& n) { n.Servico.ItemServico.Clear(); }},
    };
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    // Gives a note that passes the schema, the filled one plus the item it needs. The return type
    // is spelled out because the lambda would otherwise return a copy, and the spoiling has to
    // reach the note in the component's list.
    auto nota = [this]() -> TNFSe& {
        TNFSe& n = NovaNota("15").NFSe();
        TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
        i.Descricao = "Suporte";
        i.ValorTotal = 1500;
        return n;
    };
    for (const Caso& c : casos) {
        // The list is emptied for each case so that the batch holds the spoiled note alone.
        a.Componente.NotasFiscais().Clear();
        c.Estragar(nota());
        a.Componente.EmitirLote("1");
        EXPECT_FALSE(e.Sucesso) << c.Nome;
        EXPECT_TRUE(Contem(e.Erros.Texto(), "X800")) << c.Nome << ": " << e.Erros.Texto();
        EXPECT_TRUE(Contem(e.Erros.Texto(), "Erro de Validação")) << e.Erros.Texto();
    }
    EXPECT_TRUE(s.Recebidas().empty()) << "nothing spoiled was sent";
    // The counterpart: the same note unspoiled goes through and is the one request received, so
    // the refusals above are due to the spoiled fields.
    a.Componente.NotasFiscais().Clear();
    nota();
    a.Componente.EmitirLote("1");
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(s.Recebidas().size(), 1u);
}

// Follows a note through the query by RPS, the query by period, the cancellation and the RPS
// sequence. The order counts: the number of notes expected at one step depends on what the earlier
// ones added.
TEST_F(ISSDSF, DsfQueriesCancellationAndSequence) {
    // Gives the code of the first error, or an empty string when there is none, so that a
    // comparison fails cleanly instead of indexing an empty list.
    auto primeiro = [](const TNFSeWebserviceResponse& r) { return r.Erros.Empty() ? std::string() : r.Erros[0].Codigo; };
    // The note for RPS 16 is there from the start; the answer about RPS 15 has to leave it alone,
    // and the period query and the cancellation have to find it.
    NovaNota("16");
    a.Componente.ConsultarPorRps("15", "99", "1");
    const TNFSeConsultaNFSeporRpsResponse& pr = a.Componente.WebService().ConsultaNFSeporRps;
    ASSERT_TRUE(pr.Sucesso) << pr.Erros.Texto();
    const std::string porRps = Mensagem(Recebida("consultarNFSeRps"));
    EXPECT_TRUE(ValidaNoSchema(rtl::teste::GuardarAmostra("nfse/ISSDSF", "consulta-rps.xml", porRps),
                               "ReqConsultaNFSeRPS.xsd"))
        << porRps;
    EXPECT_TRUE(Contem(porRps, "<transacao>false</transacao><Versao>1</Versao></Cabecalho><Lote><RPSConsulta><RPS>"
                               "<InscricaoMunicipalPrestador>123456</InscricaoMunicipalPrestador><NumeroRPS>15"
                               "</NumeroRPS><SeriePrestacao>99</SeriePrestacao></RPS></RPSConsulta></Lote>"))
        << porRps;
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 2) << "RPS 15 is a new note";
    EXPECT_EQ(a.Componente.NotasFiscais()[1].NFSe().Numero, "900");

    // The period query: both notes, the one of RPS 16 updated in place.
    TInfConsultaNFSe& i = *a.Componente.WebService().ConsultaNFSe.InfConsultaNFSe;
    i.tpConsulta = tcPorNumero;
    i.NumeroIniNFSe = "900";
    a.Componente.ConsultarComFiltro();
    EXPECT_EQ(primeiro(a.Componente.WebService().ConsultaNFSe), "X115") << "a number is no period";
    // The kind of the filter is left as it was; giving both dates is enough for the query to run.
    i.DataInicial = rtl::EncodeDate(2024, 3, 1);
    i.DataFinal = rtl::EncodeDate(2024, 3, 31);
    a.Componente.ConsultarComFiltro();
    const TNFSeConsultaNFSeResponse& c = a.Componente.WebService().ConsultaNFSe;
    ASSERT_TRUE(c.Sucesso) << c.Erros.Texto();
    const std::string periodo = Mensagem(Recebida("consultarNota"));
    EXPECT_TRUE(ValidaNoSchema(rtl::teste::GuardarAmostra("nfse/ISSDSF", "consulta-notas.xml", periodo),
                               "ReqConsultaNotas.xsd"))
        << periodo;
    // The signature follows the header directly, which shows that this query is sent signed.
    EXPECT_TRUE(Contem(periodo, "<InscricaoMunicipalPrestador>123456</InscricaoMunicipalPrestador><dtInicio>2024-03-01"
                                "</dtInicio><dtFim>2024-03-31</dtFim><Versao>1</Versao></Cabecalho><Signature"))
        << periodo;
    // The answer holds 900 for RPS 15 and 901 for RPS 16. Both RPS numbers are already in the
    // list, so both notes are updated and the count stays at 2.
    ASSERT_NE(a.Componente.NotasFiscais().FindByRps("16"), nullptr);
    EXPECT_EQ(a.Componente.NotasFiscais().FindByRps("16")->NFSe().Numero, "901");
    EXPECT_EQ(a.Componente.NotasFiscais().Count(), 2);

    // The cancellation answer without NumeroNota is matched by RPS number.
    TInfCancelamento k;
    k.NumeroNFSe = "901";
    k.CodVerificacao = "CV901";
    k.MotCancelamento = "Erro & acerto";
    a.Componente.SolicitarCancelamento(k);
    const TNFSeCancelaNFSeResponse& cr = a.Componente.WebService().CancelaNFSe;
    ASSERT_TRUE(cr.Sucesso) << cr.Erros.Texto();
    const std::string canc = Mensagem(Recebida("cancelar"));
    const std::string arquivo = rtl::teste::GuardarAmostra("nfse/ISSDSF", "cancelamento.xml", canc);
    EXPECT_TRUE(ValidaNoSchema(arquivo, "ReqCancelamentoNFSe.xsd")) << canc;
    EXPECT_TRUE(Contem(canc, "<Lote><Nota><InscricaoMunicipalPrestador>123456</InscricaoMunicipalPrestador><NumeroNota>"
                             "901</NumeroNota><CodigoVerificacao>CV901</CodigoVerificacao><MotivoCancelamento>"
                             "Erro &amp; acerto</MotivoCancelamento></Nota></Lote>"))
        << canc;
    // Here the signature verifies without naming an Id attribute, unlike that of the batch.
    EXPECT_EQ(Executa("xmlsec1 --verify --trusted-pem '" + a.Pasta + "/ca.pem' '" + arquivo + "'"), 0);
    // The stored XML of the note must now come from the city and carry its number.
    EXPECT_TRUE(Contem(a.Componente.NotasFiscais().FindByRps("16")->XmlNfse(), "<NumeroNota>901</NumeroNota>"));

    // The last RPS number used.
    TNFSeConsultarSeqRpsResponse& sq = a.Componente.WebService().ConsultarSeqRps;
    // Called on the provider itself, with its result left in the component's ConsultarSeqRps
    // response.
    Provedor().ExecutarConsultarSeqRps();
    ASSERT_TRUE(sq.Sucesso) << sq.Erros.Texto();
    EXPECT_EQ(sq.NroUltimoRps, 77);
    EXPECT_EQ(sq.CodCid, "6291");
    const std::string seq = Mensagem(Recebida("consultarSequencialRps"));
    EXPECT_TRUE(ValidaNoSchema(rtl::teste::GuardarAmostra("nfse/ISSDSF", "consulta-seq-rps.xml", seq),
                               "ConsultaSeqRps.xsd"))
        << seq;
    EXPECT_TRUE(Contem(seq, "<Cabecalho><CodCid>6291</CodCid><IMPrestador>123456</IMPrestador><CPFCNPJRemetente>"
                            "12345678000195</CPFCNPJRemetente><Versao>1</Versao></Cabecalho>"))
        << seq;
}

// First the requests refused before anything is sent, then the answers that cannot be used. The
// line between the two parts is the check that the server has received nothing.
TEST_F(ISSDSF, DsfRefusalsAndBadAnswers) {
    auto primeiro = [](const TNFSeWebserviceResponse& r) { return r.Erros.Empty() ? std::string() : r.Erros[0].Codigo; };
    // One RPS more than the limit of 50.
    for (int i = 1; i <= 51; ++i) NovaNota(std::to_string(i));
    a.Componente.EmitirLote("1");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 1);
    EXPECT_EQ(e.Erros[0].Descricao, "Conjunto de RPS transmitidos (máximo de 50 RPS) excedido. Quantidade atual: 51");
    a.Componente.NotasFiscais().Clear();
    NovaNota("1");
    // Asking for the single-note mode gives X001, the code also seen below for the query by
    // verification code.
    a.Componente.EmitirLote("1", mdGerarNFSe);
    EXPECT_EQ(primeiro(e), "X001");
    a.Componente.ConsultarLoteRps("P1", "");
    EXPECT_EQ(primeiro(a.Componente.WebService().ConsultaLoteRps), "X111") << "even with a protocol";
    // An RPS query needs both its number and its series: an empty number gives X102, an empty
    // series X103.
    a.Componente.ConsultarPorRps("", "NF", "1");
    EXPECT_EQ(primeiro(a.Componente.WebService().ConsultaNFSeporRps), "X102");
    a.Componente.ConsultarPorRps("1", "", "1");
    EXPECT_EQ(primeiro(a.Componente.WebService().ConsultaNFSeporRps), "X103");
    // A row leaves out one of the three required values: the note's number gives X108, its
    // verification code X117, and the reason X110.
    struct Canc {
        const char *Numero, *Codigo, *Motivo, *Erro;
    } cancs[] = {{"", "C", "M", "X108"}, {"1", "", "M", "X117"}, {"1", "C", "", "X110"}};
    for (const Canc& c : cancs) {
        TInfCancelamento k;
        k.NumeroNFSe = c.Numero;
        k.CodVerificacao = c.Codigo;
        k.MotCancelamento = c.Motivo;
        a.Componente.SolicitarCancelamento(k);
        EXPECT_EQ(primeiro(a.Componente.WebService().CancelaNFSe), c.Erro);
    }
    TInfConsultaNFSe& i = *a.Componente.WebService().ConsultaNFSe.InfConsultaNFSe;
    i.tpConsulta = tcPorNumero;
    // Any value other than 0 counts as a date given, and 0 as none, so the first date is accepted
    // and the last one is reported.
    i.DataInicial = 1;
    i.DataFinal = 0;
    a.Componente.ConsultarComFiltro();
    EXPECT_EQ(primeiro(a.Componente.WebService().ConsultaNFSe), "X116");
    i.tpConsulta = tcServicoTomado;
    // This kind of query throws, whereas the one by verification code below reports its refusal in
    // the response.
    EXPECT_ANY_THROW(a.Componente.ConsultarComFiltro()) << "Serviço não implementado para este provedor.";
    i.tpConsulta = tcPorCodigoVerificacao;
    a.Componente.ConsultarComFiltro();
    EXPECT_EQ(primeiro(a.Componente.WebService().ConsultaNFSe), "X001");
    a.Componente.Configuracoes().Geral().Emitente.InscMun.clear();
    Provedor().ExecutarConsultarSeqRps();
    EXPECT_EQ(primeiro(a.Componente.WebService().ConsultarSeqRps), "X129");
    // The registration is put back because the queries in the second part run with the same
    // settings.
    a.Componente.Configuracoes().Geral().Emitente.InscMun = "123456";
    EXPECT_TRUE(s.Recebidas().empty());

    // An answer the city might give and the code it must lead to: an empty return X201, a SOAP
    // fault X999, a plain text with status 200 X220, a success without notes X203, and an error of
    // the city's own, whose code 205 is passed on unchanged.
    struct Caso {
        TRespostaTeste Resposta;
        const char* Codigo;
    } casos[] = {
        {TServidorCidade::Soap11("<ns1:consultarNFSeRpsResponse xmlns:ns1=\"" + NsLot +
                                 "\"><consultarNFSeRpsReturn></consultarNFSeRpsReturn></ns1:consultarNFSeRpsResponse>"),
         "X201"},
        {TServidorCidade::FalhaSoap11("soap:Server", "Falha interna"), "X999"},
        {TRespostaTeste{200, "Serviço indisponível", "text/plain", {}, 0}, "X220"},
        {Retorno("consultarNFSeRps", Doc("RetornoConsultaNFSeRPS", "<Cabecalho><Sucesso>true</Sucesso></Cabecalho>"
                                                                   "<NotasConsultadas></NotasConsultadas>")),
         "X203"},
        {Retorno("consultarNFSeRps", Doc("RetornoConsultaNFSeRPS",
                                         "<Erros><Erro><Codigo>205</Codigo><Descricao>RPS inexistente</Descricao>"
                                         "<ChaveRPS><NumeroRPS>15</NumeroRPS></ChaveRPS></Erro></Erros>")),
         "205"},
    };
    for (const Caso& c : casos) {
        Resposta = c.Resposta;
        a.Componente.ConsultarPorRps("15", "99", "1");
        const TNFSeConsultaNFSeporRpsResponse& r = a.Componente.WebService().ConsultaNFSeporRps;
        EXPECT_FALSE(r.Sucesso) << c.Codigo;
        ASSERT_FALSE(r.Erros.Empty()) << c.Codigo;
        EXPECT_EQ(r.Erros[0].Codigo, c.Codigo) << r.Erros.Texto();
    }
    // The response still holds the last case. The RPS key that came with the city's error is
    // turned into the correction text, so the user sees which RPS it concerns.
    EXPECT_EQ(a.Componente.WebService().ConsultaNFSeporRps.Erros[0].Correcao, "RPS 15");
    EXPECT_FALSE(a.Arquivos("-con-nfse-rps.xml").empty() && a.Arquivos(".xml").empty());
}

// ---------------------------------------------------------------------------
// Siat

TEST_F(ISSDSF, DsfSiatEscapesItsMessageAndReadsCutAnswers) {
    // SetUp had selected ISSDSF; this replaces the provider, and the cast below confirms that the
    // change took effect.
    Usar("Siat");
    ASSERT_NE(dynamic_cast<TREZoNFSeProviderSiat*>(a.Componente.Provider()), nullptr);
    NovaNota("15").NFSe().OutrasInformacoes = "A & B";
    a.Componente.EmitirLote("1");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << e.Erros.Texto();
    // Siat sends with enviar where ISSDSF uses enviarSincrono. Recebida gives an empty body if
    // that operation was not used, which is what the next check relies on.
    const TRequisicaoTeste q = Recebida("enviar");
    ASSERT_FALSE(q.Corpo.empty()) << "asynchronous by default";
    EXPECT_TRUE(Contem(q.Corpo, "<lot:enviar><mensagemXml>&lt;ns1:ReqEnvioLoteRPS")) << q.Corpo;
    EXPECT_FALSE(Contem(q.Corpo, "CDATA"));
    const std::string lote = Mensagem(q);
    rtl::teste::GuardarAmostra("nfse/Siat", "lote.xml", lote);
    // The ampersand is escaped once in the document and again with the whole message. Mensagem
    // undoes the outer level, so exactly one has to remain.
    EXPECT_TRUE(Contem(lote, "<DescricaoRPS>A &amp; B</DescricaoRPS>")) << lote;

    // The cancellation answer cut down to its own element still reads.
    TInfCancelamento k;
    k.NumeroNFSe = "901";
    k.CodVerificacao = "CV901";
    k.MotCancelamento = "Erro";
    // This is the second note of the list, and its RPS number 16 is the one in the cancellation
    // answer. With CancNumero emptied, that number is the link between the two.
    NovaNota("16");
    CancNumero.clear();
    a.Componente.SolicitarCancelamento(k);
    const TNFSeCancelaNFSeResponse& c = a.Componente.WebService().CancelaNFSe;
    ASSERT_TRUE(c.Sucesso) << c.Erros.Texto();
    EXPECT_TRUE(Contem(a.Componente.NotasFiscais()[1].XmlNfse(), "CV901")) << "matched by its RPS number";
    rtl::teste::GuardarAmostra("nfse/Siat", "cancelamento.xml", Mensagem(Recebida("cancelar")));
    // Siat offers no query by RPS.
    a.Componente.ConsultarPorRps("15", "NF", "1");
    EXPECT_TRUE(Contem(a.Componente.WebService().ConsultaNFSeporRps.Erros.Texto(),
                       "Serviço não implementado para este provedor."));
}

// ---------------------------------------------------------------------------
// Campinas

TEST_F(ISSDSF, DsfCampinasOwnSeries) {
    Usar("ISSCampinas");
    ASSERT_NE(dynamic_cast<TREZoNFSeProviderISSCampinas*>(a.Componente.Provider()), nullptr);
    TREZoNFSeProviderISSDSF& p = Provedor();
    // Two input columns, the note's series and its provision series, followed by what is expected
    // in the two XML elements and in the five series places of the digest text. In the first row
    // the XML falls back to NF and 99, yet the digest text keeps five blanks: the fallback is not
    // signed. The second row shows 99 filled in for the provision alone.
    struct Caso {
        const char *Serie, *Prestacao, *SerieRps, *SeriePrestacao, *Campo2;
    } casos[] = {
        {"", "", "NF", "99", "     "},
        {"B", "", "B", "99", "B    "},
        {"B", "7", "B", "7", "B    "},
    };
    for (const Caso& c : casos) {
        TNFSe n;
        PreencherNota(n);
        n.IdentificacaoRps.Serie = c.Serie;
        n.SeriePrestacao = c.Prestacao;
        const std::string x = a.Escrever(n);
        EXPECT_EQ(Entre(x, "SerieRPS"), c.SerieRps) << c.Serie;
        EXPECT_EQ(Entre(x, "SeriePrestacao"), c.SeriePrestacao) << c.Serie;
        TNFSeW_ISSCampinas w(p, n);
        // The series follows the 11 places of the registration, so it starts at position 11.
        EXPECT_EQ(w.TextoAssinatura().substr(11, 5), c.Campo2) << c.Serie;
        // The provider's own text, the one signed with the certificate, must agree with the
        // writer's text behind the digest.
        EXPECT_EQ(p.TextoAssinaturaRps(n).substr(11, 5), c.Campo2) << c.Serie;
        EXPECT_EQ(Entre(x, "Assinatura"), rtl::SHA1Hex(w.TextoAssinatura()));
        // Read back: SeriePrestacao has its own field.
        const auto r = a.Ler(x);
        // For Campinas both series survive the round trip in separate fields; with ISSDSF the
        // provision series takes the place of the RPS series.
        EXPECT_EQ(r->IdentificacaoRps.Serie, c.SerieRps);
        EXPECT_EQ(r->SeriePrestacao, c.SeriePrestacao);
    }
    EXPECT_EQ(a.Ler("<RPS><NumeroRPS>1</NumeroRPS><SerieRPS>B</SerieRPS></RPS>")->SeriePrestacao, "");
    // A returned NFS-e keeps the service-city names.
    const auto n = a.Ler("<Nota><NumeroNota>1</NumeroNota><CodigoAtividade>1</CodigoAtividade><MunicipioPrestacao>6291"
                         "</MunicipioPrestacao><MunicipioPrestacaoDescricao>Campinas</MunicipioPrestacaoDescricao>"
                         "<SeriePrestacao>7</SeriePrestacao><SerieRPS>B</SerieRPS></Nota>");
    EXPECT_EQ(n->Servico.CodigoMunicipio, "3509502");
    // In contrast to the ISSDSF reader, which fills both of these from the same elements, the
    // Campinas reader leaves the city of incidence at 0 and the other city empty.
    EXPECT_EQ(n->Servico.MunicipioIncidencia, 0);
    EXPECT_EQ(n->Servico.OutroMunicipio, "");
    EXPECT_EQ(n->SeriePrestacao, "7");
    EXPECT_EQ(n->IdentificacaoRps.Serie, "B");

    NovaNota("15").NFSe().IdentificacaoRps.Serie = "B";
    a.Componente.EmitirLote("1");
    ASSERT_TRUE(a.Componente.WebService().Emite.Sucesso) << a.Componente.WebService().Emite.Erros.Texto();
    rtl::teste::GuardarAmostra("nfse/ISSCampinas", "lote.xml", Mensagem(Recebida("enviarSincrono")));

    // Version 1.01 gives no Campinas provider.
    a.Componente.Configuracoes().Geral().Versao = ve101;
    a.Componente.AtualizarProvedor();
    EXPECT_EQ(a.Componente.Provider(), nullptr);
}


// The same provider name with version 2.03 speaks another layout, with the ABRASF operations and
// element names in place of the DSF ones.
TEST_F(ISSDSF, Campinas203OnTheAbrasfBase) {
    Usar("ISSCampinas", "2.03");
    ASSERT_NE(a.Componente.Provider(), nullptr);
    EXPECT_EQ(a.Componente.Provider()->ConfigWebServices().VersaoDados, "2.03");
    // The fake city's usual answers recognize the DSF operations by their prefix, so this test has
    // to set a fixed answer.
    Resposta = TServidorCidade::Soap11(
        "<ns2:RecepcionarLoteRpsSincronoResponse xmlns:ns2=\"http://nfse.abrasf.org.br\">"
        "<ns2:EnviarLoteRpsSincronoResposta><ns2:NumeroLote>1</ns2:NumeroLote><ns2:ListaMensagemRetorno>"
        "<ns2:MensagemRetorno><ns2:Codigo>E10</ns2:Codigo><ns2:Mensagem>RPS já informado.</ns2:Mensagem>"
        "</ns2:MensagemRetorno></ns2:ListaMensagemRetorno></ns2:EnviarLoteRpsSincronoResposta>"
        "</ns2:RecepcionarLoteRpsSincronoResponse>");
    TNFSe& n = NovaNota("15").NFSe();
    n.Competencia = n.DataEmissao;
    n.Servico.Valores.Aliquota = 4.5;
    n.Servico.ItemListaServico = "01.07";
    n.Servico.Discriminacao = "Servico";
    n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
    a.Componente.EmitirLote("1");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_FALSE(e.Sucesso);
    ASSERT_FALSE(e.Erros.Empty());
    EXPECT_EQ(e.Erros[0].Codigo, "E10") << "the prefixed answer is read: " << e.Erros.Texto();
    const auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    // The signed batch travels as XML: the operation declares its namespace
    // itself, and the batch, in none, says so.
    const std::string abre = "<RecepcionarLoteRpsSincrono xmlns=\"http://nfse.abrasf.org.br\">";
    // Takes the batch out of the operation element by text positions, without parsing, so that it
    // is examined just as it was sent. The ASSERT comes before the cut because the arithmetic
    // needs the tag to have been found.
    const size_t a0 = q[0].Corpo.find(abre);
    const size_t b0 = q[0].Corpo.find("</RecepcionarLoteRpsSincrono>");
    ASSERT_NE(a0, std::string::npos) << q[0].Corpo;
    // An empty xmlns sets the batch apart from the operation's default namespace. It is removed
    // here so that the checks below see the bare element names and no namespace declaration.
    const std::string lote =
        rtl::StringReplace(q[0].Corpo.substr(a0 + abre.size(), b0 - a0 - abre.size()), " xmlns=\"\"", "", rtl::rfReplaceAll);
    const std::string arquivo = rtl::teste::GuardarAmostra("nfse/ISSCampinas203", "lote.xml", lote);
    EXPECT_TRUE(rtl::StartsStr("<EnviarLoteRpsSincronoEnvio>", lote)) << lote;
    EXPECT_FALSE(Contem(lote, "abrasf")) << "no namespace declared: " << lote;
    EXPECT_TRUE(Contem(lote, "versao=\"2.03\"")) << lote;
    // The rate 4.5 is written with two decimals and stays a percentage.
    EXPECT_TRUE(Contem(lote, "<Aliquota>4.50</Aliquota>")) << lote;
    size_t assinaturas = 0;
    for (size_t p = lote.find("<Signature xmlns"); p != std::string::npos; p = lote.find("<Signature xmlns", p + 1)) ++assinaturas;
    EXPECT_EQ(assinaturas, 2u) << "the batch and its RPS";
    EXPECT_EQ(Executa("xmllint --noout '" + arquivo + "'"), 0);
    // What the transport does not offer.
    EXPECT_ANY_THROW(a.Componente.ConsultarSituacao("1", "1"));
}

// An NFS-e of the query by RPS without an element its layout requires of
// it (each one xmllint refuses the answer without, against DSF's schema) is
// refused naming the element and nothing is kept; without one the schema
// lets it leave out it is taken. The city's whole answer, and answers
// generated from the schema and judged by xmllint, are taken and kept. A
// cancellation's Nota, another type of the layout, is not held to it.
TEST_F(ISSDSF, DsfAnNFSeWithoutWhatItsLayoutRequiresIsRefused) {
    const std::string esquema = std::string(QUARV_DATA_DIR) + "/schemas/nfse/DSF/1/RetornoConsultaNFSeRPS.xsd";
    // Lists the saved notes. Other files share the ending, so the names holding the marks of
    // queries, requests and returns are left out; otherwise a refused answer would seem to have
    // stored something.
    const auto notasGuardadas = [&] {
        std::vector<std::string> r;
        for (const std::string& f : a.Arquivos("-nfse.xml"))
            if (!Contem(f, "-con-") && !Contem(f, "-comp-") && !Contem(f, "-ped-") && !Contem(f, "-ret")) r.push_back(f);
        return r;
    };
    // Serves as the judge of an answer: it sends it as the reply to a query for RPS 15 and returns
    // an empty string if it was taken, or the error text if it was refused. It also checks the
    // side effects, one note and at least one file in the first case, none in the second.
    const auto recusa = [&](std::string documento) {
        // Retorno puts its own XML declaration in front, and a second one would make the document
        // malformed. The 2 covers the closing "?>".
        if (documento.rfind("<?xml", 0) == 0) documento.erase(0, documento.find("?>") + 2);
        a.Componente.NotasFiscais().Clear();
        // The files of the previous document are deleted first, since any left over would spoil
        // the check that a refusal stores nothing.
        for (const std::string& f : notasGuardadas()) rtl::DeleteFile(f);
        Resposta = Retorno("consultarNFSeRps", documento);
        a.Componente.ConsultarPorRps("15", "99", "1");
        const TNFSeConsultaNFSeporRpsResponse& r = a.Componente.WebService().ConsultaNFSeporRps;
        if (r.Sucesso) {
            // (one note for the RPS; a file for each NFS-e the answer gives)
            EXPECT_EQ(a.Componente.NotasFiscais().Count(), 1);
            EXPECT_FALSE(notasGuardadas().empty());
            return std::string();
        }
        EXPECT_EQ(a.Componente.NotasFiscais().Count(), 0);
        EXPECT_TRUE(notasGuardadas().empty());
        // The added space keeps the result from being empty, which would mean the answer was
        // taken, even if a refusal came without any text.
        return r.Erros.Texto() + " ";
    };
    // The header has the fields the schema asks for, version included, and no Sucesso element, so
    // the same text can be judged by xmllint and by the provider.
    const std::string inteira = Doc("RetornoConsultaNFSeRPS",
                                    "<Cabecalho><CodCidade>6291</CodCidade><CPFCNPJRemetente>12345678000195"
                                    "</CPFCNPJRemetente><transacao>true</transacao><Versao>1</Versao></Cabecalho>"
                                    "<NotasConsultadas>" + Nota("900", "15") + "</NotasConsultadas>");
    const std::string pasta = rtl::teste::PastaAmostras("nfse/ISSDSF") + "/sem-elemento";
    // Takes the children of Nota out one at a time and compares the provider's verdict with the
    // schema's; disagreements come back in Falhas. Nota() writes 26 elements, so the lower limit
    // on the mutations guards against a run that tried just a few.
    const auto v = xml::teste::ConferirSemCadaFilho(inteira, "Nota", esquema, pasta, recusa);
    EXPECT_EQ(v.Falhas, "");
    // (the number and code, the provider, the RPS, the taker and its address,
    // the activity, the city of the service, the operation and the taxation)
    EXPECT_GE(v.Mutacoes, 25);
    // The files are named after the position of the removed child, counted from 0, and its name.
    // Without NumeroNota the message cannot say which note it means; the next check removes
    // another element and expects the number 900 in the text.
    EXPECT_TRUE(Contem(recusa(rtl::ReadFileBytes(pasta + "/sem-0-NumeroNota.xml")),
                       "a NFS-e na resposta não traz o campo NumeroNota, que o seu leiaute (1.00) exige; nada foi "
                       "guardado."));
    EXPECT_TRUE(Contem(recusa(rtl::ReadFileBytes(pasta + "/sem-3-InscricaoMunicipalPrestador.xml")),
                       "a NFS-e 900 na resposta não traz o campo InscricaoMunicipalPrestador, que o seu leiaute (1.00) "
                       "exige; nada foi guardado."));

    // The complete answer must pass the schema itself, or the comparisons above would start from a
    // wrong base.
    const std::string amostra = rtl::teste::GuardarAmostra("nfse/ISSDSF", "retorno-consulta-rps.xml", inteira);
    EXPECT_TRUE(ValidaNoSchema(amostra, "RetornoConsultaNFSeRPS.xsd"));
    EXPECT_EQ(recusa(inteira), "");
    // Generates twelve answers with a fixed seed, so that a failure can be repeated. The note's
    // RPS number is pinned to 15 because that is the RPS the judge above asks for, and errors and
    // alerts are kept out because they would change the outcome.
    const auto corpus = xml::teste::GerarCorpus(
        std::string(QUARV_SOURCE_DIR) + "/platform/xml/testing/gerar_documentos.py", esquema,
        xml::teste::PastaTeste("nfse/ISSDSF/retornos"),
        {"--raiz", "RetornoConsultaNFSeRPS", "--exigir", "NotasConsultadas", "--exigir", "Nota", "--fixo",
         "Cabecalho/Versao=1", "--fixo", "Nota/NumeroRPS=15", "--sem", "Erros", "--sem", "Alertas", "--semente",
         "175", "--quantos", "12"});
    int sons = 0;
    for (const xml::teste::TDocumentoGerado& d : corpus) {
        // Documents altered on purpose or not valid under the schema say nothing about wrong
        // refusals, so they are passed over.
        if (d.Mutacao || !d.Valido) continue;
        SCOPED_TRACE(d.Arquivo);
        ++sons;
        // The file is converted to UTF-8 first, because the declaration added by Retorno announces
        // that encoding.
        EXPECT_EQ(recusa(xml::TextoXmlEmUtf8(rtl::ReadFileBytes(d.Arquivo))), "");
    }
    // Without a minimum the loop would also pass if no generated document had been usable.
    EXPECT_GE(sons, 6);
}

}  // namespace
}  // namespace dsf
}  // namespace quarv::nfse
