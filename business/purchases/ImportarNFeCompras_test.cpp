#include <gtest/gtest.h>

#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <set>

#include "business/finance/ParcelarDialog.h"
#include "business/products/ProdutosTeste.h"
#include "business/purchases/DadosCompras.h"
#include "business/purchases/NFeComprasTeste.h"
#include "business/purchases/UnitCompras.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/pcnNFeW.h"
#include "fiscal/nfe/pcnProcNFe.h"
#include "fiscal/nfe/testing/NFeTeste.h"
#include "common/CertificadosUsuario.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "common/Progresso.h"
#include "fiscal/dfe/DocumentoRecebido.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Certificate.h"
#include "platform/xml/Xml.h"
#include "platform/xml/testing/CorpusGerado.h"
#include "platform/xml/testing/TestCertificates.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Menus.h"
#include "registers/CidadesDados.h"
#include "registers/ContatosDados.h"
#include "registers/ContatosForm.h"
#include "registers/ServicosPessoas.h"
#include "schema/Esquema.h"

// A supplier's NF-e as the supplier's own program writes it, typed here
// from the layout's schema (nothing of the program's NF-e writers): the
// items, totals, billing and payment texts are the tests', the key's check
// digit and the authorisation protocol around the signed note this part's.
namespace quarv::teste {

// One item: the product's texts as written (qCom with 4 places, vUnCom with
// up to 10), the optional values already as their elements (vFrete, vSeg,
// vDesc, vOutro, in that order), and the ICMS group of its CST or CSOSN.
struct TItemFornecedor {
    std::string cProd = "P1";
    std::string xProd = "PARAFUSO SEXTAVADO";
    std::string NCM = "73181500";
    std::string CFOP = "5102";
    std::string uCom = "UN";
    std::string qCom = "1.0000";
    std::string vUnCom = "100.00";
    std::string vProd = "100.00";
    std::string valores;   // "<vFrete>..</vFrete><vDesc>..</vDesc>"
    std::string icms = "<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>100.00</vBC><pICMS>18.0000</pICMS>"
                       "<vICMS>18.00</vICMS></ICMS00>";
    std::string pis = "<PISNT><CST>07</CST></PISNT>";
    std::string cofins = "<COFINSNT><CST>07</CST></COFINSNT>";
    std::string impostos;     // after ICMS: the IPI and the import tax (II) groups
    std::string especifico;   // after indTot: an import's DI, a batch's rastro, a fuel's comb, a medicine's med
};

// The note: its issuer (a CNPJ, or a CPF with a series from 920 to 969), the
// items, the ICMSTot's content, the billing group (empty: none) and the
// payment group's detPag elements.
struct TNotaFornecedor {
    int numero = 1;
    int serie = 1;
    std::string cnpj = "12345678000195";
    std::string cpf;   // a person issuing: the key carries "000" and the CPF
    std::string xNome = "EMPRESA TESTE LTDA";
    std::string IE = "110042490114";
    int crt = 3;
    std::vector<TItemFornecedor> itens;
    std::string icmsTot;
    std::string cobr;
    std::string detPag;
    int diasAtras = 2;   // issued that many days before today
};

// The day `dias` from today, as the layout writes a date.
inline std::string DiaDoLeiaute(int dias) {
    return rtl::FormatDateTime("yyyy-mm-dd", rtl::IncDay(rtl::Date(), dias));
}

// The ICMSTot with the values given and every other required one zero.
struct TTotaisFornecedor {
    std::string vBC = "0.00", vICMS = "0.00", vICMSDeson = "0.00", vBCST = "0.00", vST = "0.00", vFCPST = "0.00",
                vProd = "0.00", vFrete = "0.00", vSeg = "0.00", vDesc = "0.00", vII = "0.00", vIPI = "0.00",
                vPIS = "0.00",
                vCOFINS = "0.00", vOutro = "0.00", vNF = "0.00";
    std::string monofasico;   // qBCMono .. vICMSMonoRet, when a fuel's single-phase ICMS is there
    std::string Texto() const {
        return "<vBC>" + vBC + "</vBC><vICMS>" + vICMS + "</vICMS><vICMSDeson>" + vICMSDeson +
               "</vICMSDeson><vFCP>0.00</vFCP><vBCST>" + vBCST + "</vBCST><vST>" + vST + "</vST><vFCPST>" + vFCPST +
               "</vFCPST><vFCPSTRet>0.00</vFCPSTRet>" + monofasico + "<vProd>" + vProd + "</vProd><vFrete>" + vFrete +
               "</vFrete><vSeg>" + vSeg + "</vSeg><vDesc>" + vDesc + "</vDesc><vII>" + vII + "</vII><vIPI>" + vIPI +
               "</vIPI><vIPIDevol>0.00</vIPIDevol><vPIS>" + vPIS + "</vPIS><vCOFINS>" + vCOFINS +
               "</vCOFINS><vOutro>" + vOutro + "</vOutro><vNF>" + vNF + "</vNF>";
    }
};

// The access key of the note (cUF 35, the issue month, the document, model
// 55, series, number, tpEmis 1, cNF), with its modulo-11 check digit.
inline std::string ChaveFornecedor(const TNotaFornecedor& n) {
    const std::string doc = n.cpf.empty() ? n.cnpj : "000" + n.cpf;
    const std::string aamm = rtl::FormatDateTime("yymm", rtl::IncDay(rtl::Date(), -n.diasAtras));
    char parte[64];
    std::snprintf(parte, sizeof parte, "55%03d%09d1%08d", n.serie, n.numero, 10000000 + n.numero);
    const std::string k = "35" + aamm + doc + parte;
    int soma = 0, peso = 2;
    for (size_t i = k.size(); i-- > 0;) {
        soma += (k[i] - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int dv = 11 - soma % 11;
    return k + std::to_string(dv >= 10 ? 0 : dv);
}

// The note's nfeProc: the NFe typed from the layout, signed by `c` (the
// supplier's own certificate), and the authority's authorisation of it.
inline std::string NotaDoFornecedor(const TNotaFornecedor& n, const xml::teste::TCertificadoTeste& c) {
    const std::string chave = ChaveFornecedor(n);
    const std::string emissao = DiaDoLeiaute(-n.diasAtras) + "T09:15:00-03:00";
    std::string x = "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe xmlns=\"http://"
                    "www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe" +
                    chave + "\"><ide><cUF>35</cUF><cNF>" + chave.substr(35, 8) +
                    "</cNF><natOp>VENDA</natOp><mod>55</mod><serie>" + std::to_string(n.serie) + "</serie><nNF>" +
                    std::to_string(n.numero) + "</nNF><dhEmi>" + emissao +
                    "</dhEmi><tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis>"
                    "<cDV>" + chave.substr(43) +
                    "</cDV><tpAmb>2</tpAmb><finNFe>1</finNFe><indFinal>0</indFinal><indPres>9</indPres>"
                    "<indIntermed>0</indIntermed><procEmi>0</procEmi><verProc>EMISSOR 3.2</verProc></ide><emit>" +
                    (n.cpf.empty() ? "<CNPJ>" + n.cnpj + "</CNPJ>" : "<CPF>" + n.cpf + "</CPF>") + "<xNome>" + n.xNome +
                    "</xNome><enderEmit><xLgr>RUA DAS PALMEIRAS</xLgr><nro>120</nro><xBairro>CENTRO</xBairro>"
                    "<cMun>3550308</cMun><xMun>São Paulo</xMun><UF>SP</UF><CEP>01310100</CEP><cPais>1058</cPais>"
                    "<xPais>BRASIL</xPais></enderEmit><IE>" +
                    n.IE + "</IE><CRT>" + std::to_string(n.crt) +
                    "</CRT></emit><dest><CNPJ>11222333000181</CNPJ><xNome>NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - "
                    "SEM VALOR FISCAL</xNome><enderDest><xLgr>AV BRASIL</xLgr><nro>500</nro><xBairro>CENTRO</xBairro>"
                    "<cMun>3509502</cMun><xMun>Campinas</xMun><UF>SP</UF><CEP>13010000</CEP><cPais>1058</cPais>"
                    "<xPais>BRASIL</xPais></enderDest><indIEDest>1</indIEDest><IE>244123456789</IE></dest>";
    int nItem = 0;
    for (const TItemFornecedor& i : n.itens)
        x += "<det nItem=\"" + std::to_string(++nItem) + "\"><prod><cProd>" + i.cProd +
             "</cProd><cEAN>SEM GTIN</cEAN><xProd>" + i.xProd + "</xProd><NCM>" + i.NCM + "</NCM><CFOP>" + i.CFOP +
             "</CFOP><uCom>" + i.uCom + "</uCom><qCom>" + i.qCom + "</qCom><vUnCom>" + i.vUnCom +
             "</vUnCom><vProd>" + i.vProd + "</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>" + i.uCom +
             "</uTrib><qTrib>" + i.qCom + "</qTrib><vUnTrib>" + i.vUnCom + "</vUnTrib>" + i.valores +
             "<indTot>1</indTot>" + i.especifico + "</prod><imposto><ICMS>" + i.icms + "</ICMS>" + i.impostos + "<PIS>" + i.pis + "</PIS><COFINS>" +
             i.cofins + "</COFINS></imposto></det>";
    x += "<total><ICMSTot>" + n.icmsTot + "</ICMSTot></total><transp><modFrete>9</modFrete></transp>" + n.cobr +
         "<pag>" + n.detPag + "</pag></infNFe></NFe><protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>"
         "SP_NFE_PL009_V4</verAplic><chNFe>" + chave + "</chNFe><dhRecbto>" + DiaDoLeiaute(-n.diasAtras) +
         "T09:16:02-03:00</dhRecbto><nProt>135" + chave.substr(2, 4) + "0000" + chave.substr(30, 4) +
         "</nProt><digVal>x</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt>"
         "</protNFe></nfeProc>";
    return xml::teste::Reassinar(x, c, "NFe", "infNFe");
}

}  // namespace quarv::teste

using namespace quarv;
using quarv::teste::Executar;
using rtl::Currency;
using teste::CertificadoFornecedor;
using teste::NFeProc;
using teste::Nota;

namespace {

const xml::teste::TCertificadoTeste& CertificadoOutraEmpresa() {
    static const auto c = [] {
        xml::teste::TOpcoesCertificadoTeste o;
        o.CommonName = "OUTRA EMPRESA LTDA:99888777000166";
        o.Organization = "OUTRA EMPRESA LTDA";
        o.Serial = 7;
        return xml::teste::GerarCertificadoTeste(o);
    }();
    return c;
}

int Executa(const std::string& comando) { return std::system((comando + " >/dev/null 2>&1").c_str()); }

namespace {

// Money in cents and their layout's text.
std::string Centavos(int64_t c) {
    char t[32];
    std::snprintf(t, sizeof t, "%lld.%02lld", static_cast<long long>(c / 100), static_cast<long long>(c % 100));
    return t;
}
// A number of the layout's text in ten-thousandths, as the column keeps it
// (half up from the fifth decimal on).
std::string QuatroCasas(const std::string& t) {
    const size_t p = t.find('.');
    std::string inteiro = t.substr(0, p), fracao = p == std::string::npos ? "" : t.substr(p + 1);
    fracao.resize(std::max<size_t>(fracao.size(), 5), '0');
    int64_t v = std::stoll(inteiro) * 10000 + std::stoll(fracao.substr(0, 4));
    if (fracao[4] >= '5') ++v;
    char r[40];
    std::snprintf(r, sizeof r, "%lld.%04lld", static_cast<long long>(v / 10000), static_cast<long long>(v % 10000));
    return r;
}

// The items of a note as its XML says them, read apart from the program:
// quantity, unit value, value, ICMS, ST, single-phase ICMS (own and
// retained), freight, insurance, discount, other expenses, PIS, COFINS,
// IPI and the ST's FCP, as the entry's columns keep them.
std::string ItensDaNota(const xml::TXmlDocument& doc) {
    std::string itens;
    for (const xml::TXmlNode& det : doc.Root().FindAll("det")) {
        const xml::TXmlNode prod = det.Child("prod");
        const auto lido = [](const xml::TXmlNode& no, const char* campo) {
            const std::string v = no ? no.ChildText(campo) : std::string();
            return QuatroCasas(v.empty() ? "0" : v);
        };
        const xml::TXmlNode imposto = det.Child("imposto");
        const xml::TXmlNode icms = imposto.Child("ICMS") ? imposto.Child("ICMS").FirstChild() : xml::TXmlNode();
        const auto tributo = [&](const char* grupo, const char* campo) {
            return lido(imposto.Child(grupo) ? imposto.Child(grupo).FirstChild() : xml::TXmlNode(), campo);
        };
        itens += QuatroCasas(prod.ChildText("qCom")) + " " + QuatroCasas(prod.ChildText("vUnCom")) + " " +
                 prod.ChildText("vProd") + " " + lido(icms, "vICMS") + " " + lido(icms, "vICMSST") + " " +
                 lido(icms, "vICMSMono") + " " + lido(icms, "vICMSMonoReten") + " " + lido(prod, "vFrete") + " " +
                 lido(prod, "vSeg") + " " + lido(prod, "vDesc") + " " + lido(prod, "vOutro") + " " +
                 tributo("PIS", "vPIS") + " " + tributo("COFINS", "vCOFINS") + " " +
                 lido(imposto.Child("IPI") ? imposto.Child("IPI").Child("IPITrib") : xml::TXmlNode(), "vIPI") + " " +
                 lido(icms, "vFCPST") + "|";
    }
    return itens;
}

// A rural producer's e-CPF, of the suppliers' authority: its CPF in the
// person's data after the birth date, as the authorities write it.
const xml::teste::TCertificadoTeste& CertificadoProdutor() {
    static const auto c = [] {
        xml::teste::TOpcoesCertificadoTeste o;
        o.CommonName = "JOSE DA SILVA:12345678909";
        o.Organization = "ICP-Brasil";
        o.AltNames = {"otherName:2.16.76.1.3.1;OCTETSTRING:150319701234567890900000000000000000001234567SSPSP"};
        o.Emissor = &teste::AutoridadeFornecedor();
        o.DiasInicio = -3000;
        o.DiasValidade = 6000;
        o.Serial = 92;
        return xml::teste::GerarCertificadoTeste(o);
    }();
    return c;
}

}  // namespace

class ImportacaoNFe : public teste::TesteProdutos {
protected:
    void SetUp() override {
        TesteProdutos::SetUp();
        static bool feito = false;
        if (!feito) {
            feito = true;
            Executar(*bd, {"update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                           "FORNECEDOR_CUSTO, PCOMPRA, SITUACAO, TIPO, CODIGO_BARRAS) values ('X1', 'ARRUELA', 1, "
                           "'UN', 1, 7001, 2, 'A', 0, '78912345') matching (CODIGO)",
                           "update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                           "FORNECEDOR_CUSTO, PCOMPRA, SITUACAO, TIPO) values ('X2', 'REBITE', 1, 'UN', 1, 7001, 1, "
                           "'A', 0) matching (CODIGO)"});
        }
        Executar(*bd, {"delete from PAGAMENTOS", "delete from PAGAR", "delete from COMPRAS",
                       // The schema folder as a new database has it (other tests of the program set one).
                       "delete from CONFIGURACAO where NOME = 'nfe.path_schemas'",
                       "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                       "('impostos.usar_credito_icms', 1, '1') matching (NOME)"});
        pasta = xml::teste::PastaTeste(std::string("compras/") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        teste::InstalarEsquemasNFe(QUARV_PASTA_PROGRAMAS);
        // The main window's menu: the people window opens for a user its
        // item is given to.
        menu = teste::NovoMenuPrincipal([] { RegistrarCadastrosPessoas(); });
        dm = teste::NovoModulo<TDMCompras>(*bd);
    }
    void TearDown() override {
        dm.reset();
        TesteProdutos::TearDown();
    }
    std::string Gravar(const std::string& nome, const std::string& texto) {
        const std::string arquivo = pasta + "/" + nome;
        xml::teste::GravarArquivo(arquivo, texto);
        return arquivo;
    }
    std::string Texto(const std::string& sql) { return teste::Valor(*bd, sql); }
    db::TField& T(const char* c) { return *dm->TabelaPrincipal.FieldByName(c); }
    // The import of that text into the entry in edit (of supplier 7001)
    // refused, its message as `confere` wants it, before any question, the
    // entry as it was.
    void Recusada(const std::string& texto, const std::function<bool(const std::string&)>& confere) {
        const size_t perguntas = dialogs->Shown().size();
        try {
            dm->ImportarXMLNFe(Gravar("recusada.xml", texto), true);
            ADD_FAILURE() << "accepted";
        } catch (const rtl::Exception& e) {
            EXPECT_TRUE(confere(e.what())) << e.what();
        }
        EXPECT_EQ(dialogs->Shown().size(), perguntas) << "a question before the refusal";
        EXPECT_EQ(T("FORNECEDOR").AsInteger(), 7001);
        EXPECT_TRUE(T("CHAVE_DFE").IsNull());
        EXPECT_TRUE(dm->TabelaDetalhe.IsEmpty());
    }
    db::TField& I(const char* c) { return *dm->TabelaDetalhe.FieldByName(c); }
    // The entry just saved against the note it came from, read apart: its
    // items, its instalments (`parcelas`, "value|" each in their order), its
    // supplier's document and its total, the note's vNF.
    void ConferirEntrada(const std::string& proc, const std::string& documento, const std::string& parcelas) {
        const xml::TXmlDocument doc = xml::TXmlDocument::Parse(proc);
        const std::string numero = T("NUMPEDIDO").AsString();
        EXPECT_EQ(Texto("select list(QUANT || ' ' || VALORUNIT || ' ' || VALORTOTAL || ' ' || VALOR_ICMS || ' ' || "
                        "VALOR_ICMS_ST || ' ' || VALOR_ICMS_MONO || ' ' || VALOR_ICMS_MONO_RETEN || ' ' || VALOR_FRETE "
                        "|| ' ' || VALOR_SEGURO || ' ' || VDESCONTO || ' ' || VALOR_DESPESAS || ' ' || VALOR_PIS || ' ' "
                        "|| VALOR_COFINS || ' ' || VALOR_IPI || ' ' || VALOR_ICMS_FCP_ST, '|') || '|' from (select * from ITCOMPRA where NUMPEDIDO = " + numero +
                        " order by ITEM)"),
                  ItensDaNota(doc));
        EXPECT_EQ(Texto("select coalesce(list(VALOR, '|') || '|', '') from (select VALOR from PCCOMPRA where "
                        "NUMPEDIDO = " + numero + " order by PARCELA)"),
                  parcelas);
        EXPECT_EQ(Texto("select P.CPF_CNPJ || ' ' || C.TOTAL_NOTA from COMPRAS C join PESSOAS P on P.CODIGO = "
                        "C.FORNECEDOR where C.NUMPEDIDO = " + numero),
                  documento + " " + QuatroCasas(doc.Root().Find("ICMSTot").ChildText("vNF")));
    }
    // What a refused import leaves as it was: entries, units, people, payables.
    std::string Guardado() {
        return Texto("select (select count(*) from COMPRAS) || '|' || (select count(*) from UNIDADES) || '|' || "
                     "(select count(*) from PESSOAS) || '|' || (select count(*) from PAGAR) from RDB$DATABASE");
    }
    std::string pasta;
    TMenuPrincipal* menu = nullptr;
    teste::TModulo<TDMCompras> dm;
};

TEST_F(ImportacaoNFe, BadDocumentsAreRefusedBeforeTheEntryChanges) {
    TNFe boa;
    Nota(boa, 2001);
    const std::string proc = NFeProc(boa, CertificadoFornecedor());
    std::string alterada = proc;
    const size_t p = alterada.find("<vProd>");
    ASSERT_NE(p, std::string::npos);
    alterada.replace(p, 8, "<vProd>9");   // a value changed after signing

    TNFe outroDestino;
    Nota(outroDestino, 2002);
    outroDestino.Dest.CNPJCPF = "99888777000166";
    TNFe outroCertificado;
    Nota(outroCertificado, 2003);
    TNFe semProtocolo;
    Nota(semProtocolo, 2004);
    // The protocol of another document: one digit of its key changed.
    TNFe outraChave;
    Nota(outraChave, 2005);
    std::string protocoloAlheio = NFeProc(outraChave, CertificadoFornecedor());
    const size_t k = protocoloAlheio.find("<chNFe>");
    ASSERT_NE(k, std::string::npos);
    char& digito = protocoloAlheio[k + 7 + 43];
    digito = digito == '1' ? '2' : '1';

    struct Caso {
        const char* nome;
        std::string texto;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"malformado.xml", proc.substr(0, proc.size() / 2), "Arquivo XML da NF-e inválido"},
        {"destinatario.xml", NFeProc(outroDestino, CertificadoFornecedor()),
         "Destinatário da NF-e é diferente da empresa atual"},
        {"certificado.xml", NFeProc(outroCertificado, CertificadoOutraEmpresa()), "ASSINATURA INVÁLIDA!"},
        {"alterada.xml", alterada, "ASSINATURA INVÁLIDA!"},
        {"semprotocolo.xml", NFeProc(semProtocolo, CertificadoFornecedor(), false),
         "NF-e não processada. Não consta chave da NF-e"},
        {"outrachave.xml", protocoloAlheio, "chave do protocolo de autorização"},
        // A second note before the signed one, whose signature still
        // verifies: as it is and inside a processing instruction.
        {"forjada.xml", teste::NotaForjadaAntes(proc, false), "o XML contém mais de um elemento NFe"},
        {"forjada-instrucao.xml", teste::NotaForjadaAntes(proc, true), "o XML contém uma instrução de processamento"},
        // The protocol of another signature of the same key.
        {"digval.xml", teste::Trocar(proc, boa.signature.DigestValue, "AAAAAAAAAAAAAAAAAAAAAAAAAAA=", "<digVal>"),
         "o digVal do protocolo de autorização"},
        {"dtd.xml", teste::Trocar(proc, "<nfeProc", "<!DOCTYPE nfeProc [<!ENTITY x \"4800.00\">]><nfeProc"),
         "o XML contém uma DTD"},
        // A protocol that is no authorisation: use denied, a rejection, no number.
        {"denegada.xml",
         teste::Trocar(teste::Trocar(proc, "<cStat>100</cStat>", "<cStat>302</cStat>"), "Autorizado o uso da NF-e",
                       "Uso Denegado: Irregularidade fiscal do destinatario"),
         "NF-e com uso denegado, não pode ser importada. Protocolo: cStat 302 - Uso Denegado: Irregularidade fiscal "
         "do destinatario"},
        {"rejeitada.xml",
         teste::Trocar(teste::Trocar(proc, "<cStat>100</cStat>", "<cStat>539</cStat>"), "Autorizado o uso da NF-e",
                       "Rejeicao: Duplicidade de NF-e, com diferenca na Chave de Acesso"),
         "NF-e não autorizada, não pode ser importada. Protocolo: cStat 539 - Rejeicao: Duplicidade de NF-e, com "
         "diferenca na Chave de Acesso"},
        {"semnprot.xml", teste::Trocar(proc, "<nProt>135260000000001</nProt>", ""),
         "o protocolo não traz o número da autorização (nProt)"},
    };
    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string arquivo = Gravar(c.nome, c.texto);
        if (std::string(c.nome) == "destinatario.xml")
            dialogs->ExpectMessage("Confirma a importação da NFe?", ui::mrYes);
        try {
            dm->ImportarXMLNFe(arquivo, true);
            ADD_FAILURE() << "accepted";
        } catch (const rtl::Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.mensagem), std::string::npos) << e.what();
        }
        EXPECT_EQ(T("FORNECEDOR").AsInteger(), 7001);
        EXPECT_TRUE(T("CHAVE_DFE").IsNull());
        EXPECT_TRUE(dm->TabelaDetalhe.IsEmpty());
    }
    // The inputs that once crashed the readers: refused the same way.
    int lidos = 0;
    for (const char* alvo : {"nfe", "dfe"})
        for (const std::string& nome : rtl::FindFiles(std::string(QUARV_SOURCE_DIR) + "/fuzz/corpus/" + alvo,
                                                      "regressao-*", {.FullPaths = true})) {
            SCOPED_TRACE(nome);
            ++lidos;
            EXPECT_THROW(dm->ImportarXMLNFe(nome, true), rtl::Exception);
            EXPECT_EQ(T("FORNECEDOR").AsInteger(), 7001);
            EXPECT_TRUE(T("CHAVE_DFE").IsNull());
            EXPECT_TRUE(dm->TabelaDetalhe.IsEmpty());
        }
    EXPECT_GT(lidos, 0) << "the readers' regression inputs are in fuzz/corpus";
    dm->Desistir();
    EXPECT_EQ(Texto("select count(*) from PESSOAS where CPF_CNPJ = '12.345.678/0001-95'"), "0");
}

TEST_F(ImportacaoNFe, ASupplierNFeBecomesAnEntryThatMovesStockAndMakesPayables) {
    TNFe nfe;
    Nota(nfe, 3001);
    const std::string proc = NFeProc(nfe, CertificadoFornecedor());
    const std::string arquivo = Gravar("nfe.xml", proc);
    // What the official schema and an independent signature check say of the fixture.
    // Without the tools (scripts/deps.txt) the checks fail.
    EXPECT_EQ(Executa("command -v xmllint"), 0) << "xmllint ausente (pacote libxml2-utils)";
    EXPECT_EQ(Executa("xmllint --noout --schema '" + std::string(QUARV_DATA_DIR) +
                      "/schemas/nfe/PL_010b_V1.30/procNFe_v4.00.xsd' '" + arquivo + "'"),
              0);
    EXPECT_EQ(Executa("command -v xmlsec1"), 0) << "xmlsec1 ausente (pacote xmlsec1)";
    EXPECT_EQ(Executa("xmlsec1 --verify --insecure --id-attr:Id http://www.portalfiscal.inf.br/nfe:infNFe '" + arquivo + "'"), 0);

    const std::string estoque = Texto("select coalesce(ESTOQUEC, 0) from PRODUTOS where CODIGO = 'X1'");
    dm->Novo();
    // The unknown issuer: the people window opens on a new supplier from
    // the NF-e's data. Declined (or given up in the window), the import goes
    // on without a sender, which the entry then lacks.
    T("FORNECEDOR").SetAsInteger(7001);
    for (bool cadastrar : {false, true}) {
        SCOPED_TRACE(cadastrar);
        dialogs->ExpectMessage("Confirma a importação da NFe?", ui::mrYes)
            .ExpectMessage("Emitente da nota fiscal (12.345.678/0001-95 - EMPRESA TESTE LTDA) não está cadastrado",
                           cadastrar ? ui::mrYes : ui::mrNo);
        if (cadastrar)
            dialogs->ExpectModal("FormContatos",
                                 [](ui::TCustomForm& f) { static_cast<TFormContatos&>(f).BtDesistir->Click(); });
        dm->ImportarXMLNFe(arquivo, true);
        EXPECT_EQ(T("CHAVE_DFE").AsString(), nfe.infNFe.ID());
        EXPECT_TRUE(T("FORNECEDOR").IsNull());
        EXPECT_TRUE(T("NOME_FORNECEDOR").IsNull());
        EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 2);
        dm->Desistir();
        dm->Novo();
    }
    dialogs->ExpectMessage("Confirma a importação da NFe?", ui::mrYes)
        .ExpectMessage("Emitente da nota fiscal (12.345.678/0001-95 - EMPRESA TESTE LTDA) não está cadastrado", ui::mrYes)
        .ExpectModal("FormContatos", [](ui::TCustomForm& f) {
            auto& form = static_cast<TFormContatos&>(f);
            EXPECT_EQ(form.edNome->Text(), "EMPRESA TESTE LTDA");
            form.BtGravar->Click();
        });
    dm->ImportarXMLNFe(arquivo, true);
    EXPECT_EQ(Texto("select P.RG_IE || '|' || E.LOGRADOURO || '|' || E.CEP || '|' || C.CIDADE || '|' || F.CODIGO "
                    "from PESSOAS P join FORNECEDORES F on F.CODIGO = P.CODIGO join PESSOA_ENDERECO PE on "
                    "PE.PESSOA_CODIGO = P.CODIGO join ENDERECOS E on E.ID = PE.ENDERECO_ID join CIDADES C on C.CODIGO "
                    "= E.CIDADE where P.CPF_CNPJ = '12.345.678/0001-95'"),
              "110042490114|" + nfe.Emit.EnderEmit.xLgr + "|" + "01.310-100|São Paulo|" + T("FORNECEDOR").AsString());
    EXPECT_EQ(T("CHAVE_DFE").AsString(), nfe.infNFe.ID());
    EXPECT_EQ(T("NOTAFISCAL").AsInteger(), 3001);
    EXPECT_EQ(T("NOME_FORNECEDOR").AsString(), "EMPRESA TESTE LTDA");
    EXPECT_EQ(T("TOTALNOTA").AsCurrency(), nfe.Total.ICMSTot.vNF);
    ASSERT_EQ(dm->TabelaDetalhe.RecordCount(), 2);
    dm->TabelaDetalhe.First();
    EXPECT_EQ(I("PRODUTO").AsString(), "X1") << "found by its barcode";
    EXPECT_EQ(I("VALOR_ICMS").AsCurrency(), nfe.Det[0].Imposto.ICMS.vICMS);
    EXPECT_EQ(I("CST_ICMS").AsString(), "000");
    dm->TabelaDetalhe.Edit();
    EXPECT_THROW(I("VALORTOTAL").SetAsCurrency(Currency(1)), rtl::Exception);
    dm->TabelaDetalhe.Cancel();
    dm->TabelaDetalhe.Last();
    EXPECT_TRUE(I("PRODUTO").IsNull());
    dm->TabelaDetalhe.Edit();
    I("PRODUTO").SetAsString("X2");
    EXPECT_EQ(I("VALORTOTAL").AsCurrency(), nfe.Det[1].Prod.vProd) << "the NF-e item keeps its total";
    dm->TabelaDetalhe.Post();
    ASSERT_EQ(dm->dstParcelamento.RecordCount(), 3);
    EXPECT_TRUE(dm->dstParcelamento.FieldByName("NUMERO_DOC")->IsNull()) << "4.00 duplicates of three characters";
    ASSERT_TRUE(dm->Gravar());
    const std::string numero = T("NUMPEDIDO").AsString();
    EXPECT_EQ(Texto("select count(*) from PAGAR where COMPRA = " + numero), "3");
    EXPECT_EQ(rtl::StrToFloat(Texto("select coalesce(ESTOQUEC, 0) from PRODUTOS where CODIGO = 'X1'")) - rtl::StrToFloat(estoque), 2);
    EXPECT_NE(Texto("select XML_DFE from COMPRAS where NUMPEDIDO = " + numero).find("<nfeProc"), std::string::npos);

    // The next note of the supplier finds both products by its codes.
    TNFe outra;
    Nota(outra, 3002);
    dm->Novo();
    dialogs->ExpectMessage("Confirma a importação da NFe?", ui::mrYes);
    dm->ImportarXMLNFe(Gravar("outra.xml", NFeProc(outra, CertificadoFornecedor())), false);
    dm->TabelaDetalhe.First();
    EXPECT_EQ(I("PRODUTO").AsString(), "X1");
    dm->TabelaDetalhe.Last();
    EXPECT_EQ(I("PRODUTO").AsString(), "X2");
    // Importing again into an entry that has items is refused.
    EXPECT_THROW(dm->ImportarXMLNFe(pasta + "/outra.xml", false), rtl::Exception);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_TRUE(rtl::FileExists(pasta + "/outra.xml")) << "a file the user chose is the user's";
}


// A client's return (finNFe 4) comes in proposed as the return of a sale:
// Yes makes the entry a "DV", whose items take the return's CFOP (the
// sender in SP: 2202); No keeps it a purchase (2102). The supplier's exit
// CSTs are not stored on the entry: the IPI's 53 becomes its entry pair 03,
// PIS and COFINS take the entry codes the settings give the entry's type
// (70 here) or are left as a new item has them for the user.
TEST_F(ImportacaoNFe, ANoteOfReturnIsProposedAsAReturnAndItsCSTsAreEntryCodes) {
    Executar(*bd, {"update or insert into CONFIGURACAO (NOME, VALOR, TIPO) values ('impostos.pis.cst_entrada_DV_04', "
                   "'70', 4) matching (NOME)"});
    for (const bool devolucao : {false, true}) {
        SCOPED_TRACE(devolucao);
        TNFe nfe;
        Nota(nfe, devolucao ? 3302 : 3301);
        nfe.Ide.finNFe = fnDevolucao;
        const std::string arquivo = Gravar("devolucao.xml", NFeProc(nfe, CertificadoFornecedor()));
        dm->Novo();
        T("FORNECEDOR").SetAsInteger(7001);
        dialogs->ExpectMessage("Confirma a importação da NFe?", ui::mrYes);
        if (Texto("select count(*) from PESSOAS where CPF_CNPJ = '12.345.678/0001-95'") == "0")
            dialogs->ExpectMessage("não está cadastrado", ui::mrNo);
        dialogs->ExpectMessage("A NF-e importada é uma nota de devolução (finalidade 4).\r\rLançar a entrada como "
                           "devolução de venda (DV)?",
                           devolucao ? ui::mrYes : ui::mrNo);
        dm->ImportarXMLNFe(arquivo, true);
        EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
        EXPECT_EQ(rtl::Trim(T("TIPO").AsString()), devolucao ? "DV" : "CP");
        dm->TabelaDetalhe.First();
        EXPECT_EQ(I("CFOP").AsInteger(), devolucao ? 2202 : 2102);
        EXPECT_EQ(rtl::Trim(I("CST_IPI").AsString()), "03") << "the supplier's 53";
        EXPECT_EQ(rtl::Trim(I("CST_PIS").AsString()), devolucao ? "70" : "99") << "the supplier's 04";
        EXPECT_EQ(rtl::Trim(I("CST_COFINS").AsString()), "99") << "the supplier's 04";
        dm->Desistir();
    }
    Executar(*bd, {"delete from CONFIGURACAO where NOME = 'impostos.pis.cst_entrada_DV_04'"});
}

// A user whom the rights give no people window (its menu item hidden, as
// the main window's rights step leaves it) meets the refusal where the
// import would open it for the unknown issuer, before being asked whether
// to register it, and the entry stays as it was; so does the typed key's
// unknown sender.
TEST_F(ImportacaoNFe, AnUnknownIssuerIsRegisteredOnlyWithThePeopleRegistersRight) {
    TNFe nfe;
    Nota(nfe, 3051);
    const std::string arquivo = Gravar("sem-direito.xml", NFeProc(nfe, CertificadoFornecedor()));
    // The issuer unknown for this test (the other tests' registration kept
    // under another document meanwhile).
    Executar(*bd, {"update PESSOAS set CPF_CNPJ = 'FORA DO TESTE' where CPF_CNPJ = '12.345.678/0001-95'"});
    struct TDevolver {
        db::TIBDatabase& bd;
        ~TDevolver() {
            Executar(bd, {"update PESSOAS set CPF_CNPJ = '12.345.678/0001-95' where CPF_CNPJ = 'FORA DO TESTE'"});
        }
    } devolver{*bd};
    const std::string pessoas = Texto("select count(*) from PESSOAS");
    menu->Item("Pessoas1")->SetVisible(false);
    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    dialogs->ExpectMessage("Confirma a importação da NFe?", ui::mrYes);
    try {
        dm->ImportarXMLNFe(arquivo, true);
        ADD_FAILURE() << "the people window opened without its right";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), MsgSemPermissao);
    }
    EXPECT_EQ(ui::Screen().FindForm<TFormContatos>(), nullptr) << "a people window is open";
    EXPECT_TRUE(T("CHAVE_DFE").IsNull());
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 0);
    EXPECT_EQ(Texto("select count(*) from PESSOAS"), pessoas);
    dm->Desistir();

    // The key typed for a CT-e of the same unregistered sender.
    dm->Novo();
    try {
        T("CHAVE_DFE").SetAsString(
            MontarChaveAcesso(35, rtl::EncodeDate(2026, 11, 5), "12345678000195", 3, 4568, 1, 12345678, 57));
        ADD_FAILURE() << "the people window opened without its right";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), MsgSemPermissao);
    }
    EXPECT_TRUE(T("CHAVE_DFE").IsNull());
    EXPECT_EQ(Texto("select count(*) from PESSOAS"), pessoas);
    dm->Desistir();
    menu->Item("Pessoas1")->SetVisible(true);
}

// The items load under the progress window, which shows every tenth item
// and is gone once they are in.
TEST_F(ImportacaoNFe, TheItemsLoadUnderAProgressWindow) {
    TNFe nfe;
    Nota(nfe, 3101, 11);
    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    auto progresso = [] {
        for (int i = 0; i < ui::Screen().FormCount(); ++i)
            if (auto* p = dynamic_cast<TFProgresso*>(ui::Screen().Forms(i))) return p;
        return static_cast<TFProgresso*>(nullptr);
    };
    std::vector<std::string> vistos;
    auto antes = dm->TabelaDetalhe.AfterPost;
    dm->TabelaDetalhe.AfterPost = [&, antes](db::TDataSet& ds) {
        if (antes) antes(ds);
        TFProgresso* p = progresso();
        const std::string visto = p ? p->Status() + " @" + std::to_string(p->MaxValue()) : "(nenhuma)";
        if (vistos.empty() || vistos.back() != visto) vistos.push_back(visto);
    };
    dialogs->ExpectMessage("Confirma a importação da NFe?", ui::mrYes);
    const std::string arquivo = Gravar("doze.xml", NFeProc(nfe, CertificadoFornecedor()));
    if (Texto("select count(*) from PESSOAS where CPF_CNPJ = '12.345.678/0001-95'") == "0")
        dialogs->ExpectMessage("não está cadastrado", ui::mrNo);
    dm->ImportarXMLNFe(arquivo, false);
    dm->TabelaDetalhe.AfterPost = antes;
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 12);
    EXPECT_EQ(vistos, (std::vector<std::string>{"Carregando itens @12", "Carregando itens - 10 de 12 @12"}));
    EXPECT_EQ(progresso(), nullptr);
    dm->Desistir();
}

// A sender the entry refuses (inactive, not reactivated) stops the import
// before the key or anything else of the entry is written.
TEST_F(ImportacaoNFe, ASenderRefusedLeavesTheEntryAsItWas) {
    const char* doc = "'12.345.678/0001-95'";
    const bool havia = Texto(std::string("select count(*) from PESSOAS where CPF_CNPJ = ") + doc) != "0";
    if (!havia)
        Executar(*bd, {std::string("insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO, CPF_CNPJ) values "
                                   "(7390, 'EMPRESA TESTE LTDA', 0, ") + doc + ")",
                       "insert into FORNECEDORES (CODIGO) values (7390)"});
    Executar(*bd, {std::string("update PESSOAS set SITUACAO = 1 where CPF_CNPJ = ") + doc});
    TNFe nfe;
    Nota(nfe, 3201);
    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    dialogs->ExpectMessage("Confirma a importação da NFe?", ui::mrYes)
        .ExpectMessage("está inativo, deseja reativar?", ui::mrNo);
    try {
        dm->ImportarXMLNFe(Gravar("inativo.xml", NFeProc(nfe, CertificadoFornecedor())), true);
        ADD_FAILURE() << "imported from an inactive sender";
    } catch (const rtl::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("é inválido para entrada de nota fiscal"), std::string::npos) << e.what();
    }
    EXPECT_EQ(T("FORNECEDOR").AsInteger(), 7001);
    EXPECT_TRUE(T("CHAVE_DFE").IsNull());
    EXPECT_TRUE(T("NOTAFISCAL").IsNull());
    EXPECT_TRUE(dm->TabelaDetalhe.IsEmpty());
    dm->Desistir();
    Executar(*bd, {std::string("update PESSOAS set SITUACAO = 0 where CPF_CNPJ = ") + doc});
    if (!havia)
        Executar(*bd, {"delete from FORNECEDORES where CODIGO = 7390", "delete from PESSOAS where CODIGO = 7390"});
}

// A registered issuer who is no supplier: marking it asks for the
// client-alteration level, as a typed sender does, and the mark is written
// with the entry (given up, it goes with it; saved, it stays).
TEST_F(ImportacaoNFe, MarkingTheIssuerAsSupplierNeedsTheLevelAndGoesWithTheEntry) {
    const std::string doc = "'12.345.678/0001-95'";
    if (Texto("select count(*) from PESSOAS where CPF_CNPJ = " + doc) == "0")
        Executar(*bd, {"insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO, CPF_CNPJ) values (7391, "
                       "'EMPRESA TESTE LTDA', 0, " + doc + ")"});
    const std::string codigo = Texto("select first 1 CODIGO from PESSOAS where CPF_CNPJ = " + doc + " order by CODIGO");
    const bool eraFornecedor = Texto("select count(*) from FORNECEDORES where CODIGO = " + codigo) != "0";
    Executar(*bd, {"delete from FORNECEDORES where CODIGO = " + codigo});
    auto fornecedor = [&] { return Texto("select count(*) from FORNECEDORES where CODIGO = " + codigo); };
    TNFe nfe;
    Nota(nfe, 3301);
    const std::string arquivo = Gravar("nao-fornecedor.xml", NFeProc(nfe, CertificadoFornecedor()));

    Usuario.Master = 0;
    Usuario.AlterarPessoa = 0;
    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    dialogs->ExpectMessage("Confirma a importação da NFe?", ui::mrYes)
        .ExpectMessage("deve ser marcado como fornecedor. Continuar?", ui::mrYes)
        .ExpectModal("FormAcesso", [](ui::TCustomForm& f) { f.SetModalResult(ui::mrCancel); });
    try {
        dm->ImportarXMLNFe(arquivo, true);
        ADD_FAILURE() << "marked without the level";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Autorizador sem permissões suficientes");
    }
    EXPECT_EQ(T("FORNECEDOR").AsInteger(), 7001);
    EXPECT_TRUE(T("CHAVE_DFE").IsNull());
    EXPECT_TRUE(dm->TabelaDetalhe.IsEmpty());
    EXPECT_EQ(fornecedor(), "0");

    Usuario.AlterarPessoa = 1;
    for (bool gravar : {false, true}) {
        SCOPED_TRACE(gravar);
        // One question only: the entry sees the mark it holds.
        dialogs->ExpectMessage("Confirma a importação da NFe?", ui::mrYes)
            .ExpectMessage("deve ser marcado como fornecedor. Continuar?", ui::mrYes);
        dm->ImportarXMLNFe(arquivo, true);
        EXPECT_EQ(T("FORNECEDOR").AsString(), codigo);
        EXPECT_EQ(T("NOTAFISCAL").AsInteger(), 3301);
        EXPECT_EQ(fornecedor(), "0");   // not committed yet
        if (!gravar) {
            dm->Desistir();
            EXPECT_EQ(fornecedor(), "0");   // given up with the entry
            dm->Novo();
            T("FORNECEDOR").SetAsInteger(7001);
            continue;
        }
        ASSERT_TRUE(dm->Gravar());
        EXPECT_EQ(fornecedor(), "1");
    }
    if (dm->EmEdicao()) dm->Desistir();
    Executar(*bd, {eraFornecedor ? "update or insert into FORNECEDORES (CODIGO) values (" + codigo + ") matching (CODIGO)"
                                 : "delete from FORNECEDORES where CODIGO = " + codigo});
}

// The units a note brings that the register lacks go into it with the
// entry's save, on its transaction: a given-up entry, or a save refused,
// leaves the register as it was; a product registered from an item may take
// its new unit at once.
TEST_F(ImportacaoNFe, TheUnitsANoteBringsAreRegisteredOnlyWithTheEntry) {
    const std::string doc = "'12.345.678/0001-95'";
    if (Texto("select count(*) from PESSOAS where CPF_CNPJ = " + doc) == "0")
        Executar(*bd, {"insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO, CPF_CNPJ) values (7392, "
                       "'EMPRESA TESTE LTDA', 0, " + doc + ")"});
    const std::string codigo = Texto("select first 1 CODIGO from PESSOAS where CPF_CNPJ = " + doc + " order by CODIGO");
    Executar(*bd, {"update or insert into FORNECEDORES (CODIGO) values (" + codigo + ") matching (CODIGO)",
                   "delete from UNIDADES where UNIDADE in ('CXA7', 'FD12')"});
    TNFe nfe;
    Nota(nfe, 3391, 2);
    nfe.Det[1].Prod.uCom = "CXA7";
    nfe.Det[2].Prod.uCom = "FD12";
    const std::string arquivo = Gravar("unidades.xml", NFeProc(nfe, CertificadoFornecedor()));
    const auto unidades = [&] {
        return Texto("select count(*) || '|' || coalesce(list(UNIDADE || '=' || DESCRICAO, ','), '') from "
                     "(select UNIDADE, DESCRICAO from UNIDADES where UNIDADE in ('CXA7', 'FD12') order by UNIDADE)");
    };
    const auto importar = [&] {
        dm->Novo();
        dialogs->ExpectMessage("Confirma a importação da NFe?", ui::mrYes);
        dm->ImportarXMLNFe(arquivo, true);
        ASSERT_EQ(dm->TabelaDetalhe.RecordCount(), 3);
        dm->TabelaDetalhe.Last();
        EXPECT_EQ(I("UNIDADE").AsString(), "FD12");
        dm->TabelaDetalhe.Prior();
        EXPECT_EQ(I("UNIDADE").AsString(), "CXA7");
    };
    const std::string antes = Guardado();
    importar();
    EXPECT_EQ(unidades(), "0|") << "registered before the save";
    dm->Desistir();
    EXPECT_EQ(Guardado(), antes);
    EXPECT_EQ(unidades(), "0|");

    // A save the entry refuses (an item without its product) registers none.
    importar();
    dialogs->ExpectMessage("Produto não informado", ui::mrOk);
    EXPECT_FALSE(dm->Gravar());
    EXPECT_EQ(unidades(), "0|");
    // The new units' items given a product, each unit worth one of its own.
    for (dm->TabelaDetalhe.First(); !dm->TabelaDetalhe.Eof(); dm->TabelaDetalhe.Next())
        if (I("PRODUTO").IsNull()) {
            dm->TabelaDetalhe.Edit();
            I("PRODUTO").SetAsString("X2");
            I("FATOR_CONVERSAO").SetAsFloat(1);
            dm->TabelaDetalhe.Post();
        }
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(unidades(), "2|CXA7=CXA7,FD12=FD12");
}

// A key typed into the entry gives the sender, model, series and number; a
// sender not registered yet is registered in the people window or refused.
TEST_F(ImportacaoNFe, ATypedKeyFindsOrRegistersItsSender) {
    // A CT-e (model 57): nothing to download.
    const std::string chave =
        MontarChaveAcesso(35, rtl::EncodeDate(2026, 11, 5), "11222333000181", 3, 4567, 1, 12345678, 57);
    Executar(*bd, {"delete from FORNECEDORES where CODIGO in (select CODIGO from PESSOAS where CPF_CNPJ = "
                   "'11.222.333/0001-81')",
                   "delete from PESSOAS where CPF_CNPJ = '11.222.333/0001-81'"});
    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    dialogs->ExpectMessage("CPF/CNPJ '11.222.333/0001-81' não localizado.\r\rCadastrar agora?", ui::mrNo);
    try {
        T("CHAVE_DFE").SetAsString(chave);
        ADD_FAILURE() << "a sender nobody has";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Remetente 11.222.333/0001-81 não localizado");
    }
    EXPECT_EQ(dialogs->Shown().back().Default, ui::mbNo);
    EXPECT_TRUE(T("CHAVE_DFE").IsNull());
    EXPECT_EQ(T("FORNECEDOR").AsInteger(), 7001);

    // Given up in the window, asked again; saved there, taken.
    dialogs->ExpectMessage("Cadastrar agora?", ui::mrYes)
        .ExpectModal("FormContatos",
                     [](ui::TCustomForm& f) { static_cast<TFormContatos&>(f).BtDesistir->Click(); })
        .ExpectMessage("Cadastrar agora?", ui::mrYes)
        .ExpectModal("FormContatos", [](ui::TCustomForm& f) {
            auto& form = static_cast<TFormContatos&>(f);
            ui::Application().ProcessMessages();
            EXPECT_TRUE(form.edNome->Focused()) << "the name is what is left to type";
            db::TDataSet& p = form.GetDM()->TabelaPrincipal;
            EXPECT_EQ(p.FieldByName("CPF_CNPJ")->AsString(), "11.222.333/0001-81");
            EXPECT_EQ(p.FieldByName("FORNECEDOR")->AsInteger(), 1);
            EXPECT_EQ(p.FieldByName("CLIENTE")->AsInteger(), 0);
            p.FieldByName("NOME_RAZAOSOCIAL")->SetAsString("TRANSPORTADORA DA CHAVE");
            db::TDataSet& en = static_cast<TDMContatos*>(form.GetDM())->dstPessoaEndereco;
            if (!db::InEditModes(en.State())) en.IsEmpty() ? en.Append() : en.Edit();
            en.FieldByName("LOGRADOURO")->SetAsString("RUA DA CHAVE");
            en.FieldByName("NUMERO")->SetAsString("1");
            en.FieldByName("BAIRRO")->SetAsString("CENTRO");
            en.FieldByName("CEP")->SetAsString("01.310-100");
            en.FieldByName("CIDADE")->SetAsInteger(CodigoCidade("São Paulo", "SP", form.GetDM()->FBancoDados));
            form.BtGravar->Click();
        });
    T("CHAVE_DFE").SetAsString(chave);
    EXPECT_EQ(T("NOME_FORNECEDOR").AsString(), "TRANSPORTADORA DA CHAVE");
    EXPECT_EQ(Texto("select count(*) from PESSOAS P join FORNECEDORES F on F.CODIGO = P.CODIGO where P.CODIGO = " +
                    T("FORNECEDOR").AsString() + " and P.CPF_CNPJ = '11.222.333/0001-81'"),
              "1");
    EXPECT_EQ(rtl::Trim(T("MODELO").AsString()), "57");
    EXPECT_EQ(T("SERIE").AsString(), "3");
    EXPECT_EQ(T("NOTAFISCAL").AsInteger(), 4567);
    dm->Desistir();
}

// The question after a schema error and the one before an import default
// to No (No changes nothing); the signature setting is stored as 0. The file
// named after an entry's key is only a 44-digit key in the data folder, and
// it goes once the entry is committed, not when a save fails.
TEST_F(ImportacaoNFe, TheQuestionsDefaultToNoAndTheKeysFileGoesOnlyAfterTheCommit) {
    TNFe boa;
    Nota(boa, 5002);
    const std::string proc = NFeProc(boa, CertificadoFornecedor());
    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    auto ultimoPadrao = [&] { return dialogs->Shown().back().Default; };
    dialogs->ExpectMessage("Continuar?", ui::mrNo);
    dm->ImportarXMLNFe(Gravar("esquema.xml", teste::NFeProcForaDoEsquema(5001)), true);
    EXPECT_EQ(ultimoPadrao(), ui::mbNo);
    dialogs->ExpectMessage("Confirma a importação da NFe?", ui::mrNo);
    dm->ImportarXMLNFe(Gravar("boa.xml", proc), true);
    EXPECT_EQ(ultimoPadrao(), ui::mbNo);
    EXPECT_TRUE(T("CHAVE_DFE").IsNull());
    EXPECT_TRUE(dm->TabelaDetalhe.IsEmpty());
    EXPECT_EQ(Texto("select VALOR from CONFIGURACAO where NOME = 'compras.acao_validar_assinatura'"), "0");
    dm->Desistir();

    const std::string chave = boa.infNFe.ID();
    const std::string pastaDados = rtl::ExtractFilePath(rtl::ExcludeTrailingPathDelimiter(PastaLogs()));
    EXPECT_EQ(TDMCompras::ArquivoXMLDaChave(" " + chave + " "), pastaDados + chave + "-nfe.xml");
    for (const std::string& ruim : {chave.substr(1), "../../" + chave.substr(6), chave.substr(0, 43) + "x",
                                    std::string("/etc/passwd")})
        EXPECT_EQ(TDMCompras::ArquivoXMLDaChave(ruim), "") << ruim;

    // An entry whose NF-e waits in the key's file.
    const std::string arquivo = TDMCompras::ArquivoXMLDaChave(chave);
    xml::teste::GravarArquivo(arquivo, proc);
    Executar(*bd, {"insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAPEDIDO, DATAENTRADA, DATAFATURA, "
                   "TIPO_NOTA_FISCAL, CHAVE_DFE) values (980001, 'CP', 7001, current_date, current_date, current_date, "
                   "1, '" + chave + "')"});
    ASSERT_TRUE(dm->Localizar("NUMPEDIDO", "980001"));
    dm->Alterar();
    EXPECT_EQ(dm->CaminhoXML(), arquivo);
    dm->TabelaDetalhe.Append();
    I("PRODUTO").SetAsString("X1");
    I("QUANT").SetAsFloat(1);
    I("VALORTOTAL").SetAsCurrency(Currency(2));
    dm->TabelaDetalhe.Post();
    if (!dm->dstParcelamento.Active()) dm->AbrirParcelas();
    dm->NovaParcela();
    dm->dstParcelamento.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(5);
    dm->dstParcelamento.FieldByName("VALOR")->SetAsCurrency(Currency::FromDouble(1.99));
    dm->dstParcelamento.Post();
    dialogs->ExpectMessage("Valor total do parcelamento não confere com total da nota!", ui::mrOk);
    EXPECT_FALSE(dm->Gravar());
    EXPECT_TRUE(rtl::FileExists(arquivo)) << "a failed save keeps the file";
    dm->dstParcelamento.Edit();
    dm->dstParcelamento.FieldByName("VALOR")->SetAsCurrency(Currency(2));
    dm->dstParcelamento.Post();
    ASSERT_TRUE(dm->Gravar());
    EXPECT_FALSE(rtl::FileExists(arquivo)) << "committed: the file goes";
}

// Values the issuer's program wrote badly, signed as they are: refused with
// the field named, nothing of the entry changed and nothing written.
TEST_F(ImportacaoNFe, UnreadableAmountsAreRefusedWithTheirField) {
    TNFe nfe;
    Nota(nfe, 2101);
    const std::string proc = NFeProc(nfe, CertificadoFornecedor());
    struct Caso {
        const char* tag;
        const char* valor;
    };
    // Beside what is no number at all, what a reader could take for one: the
    // thousands marks, the comma, a point without a digit before it, the
    // decimals the field does not have, the empty total.
    const Caso casos[] = {{"vNF", "0x10"},     {"vNF", "--1"},      {"vNF", "1.79e309"}, {"vNF", "-100.00"},
                          {"qCom", "-2.0000"},  {"vUnCom", "1e5"},   {"vProd", "12,3,4x"}, {"vNF", "48.00.00"},
                          {"vNF", "4.800.00"},  {"vNF", "1,234.56"}, {"vNF", "1.234,56"}, {"vICMS", "1,2,3"},
                          {"vNF", ".48"},       {"vNF", ""},         {"vNF", "48."},      {"vNF", "48.001"},
                          {"vProd", "10.5"},    {"qCom", "2.00000"}};
    const std::string antes = Guardado();
    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.valor);
        const std::string abre = std::string("<") + c.tag + ">";
        const size_t i = proc.find(abre) + abre.size();
        std::string texto = proc;
        texto.replace(i, proc.find('<', i) - i, c.valor);
        try {
            dm->ImportarXMLNFe(Gravar("valor.xml", teste::Reassinar(texto, CertificadoFornecedor())), true);
            ADD_FAILURE() << "accepted";
        } catch (const rtl::Exception& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("Valor inválido em ") + c.tag + ": '" + c.valor + "'"),
                      std::string::npos)
                << e.what();
        }
        EXPECT_EQ(T("FORNECEDOR").AsInteger(), 7001);
        EXPECT_TRUE(T("CHAVE_DFE").IsNull());
        EXPECT_TRUE(dm->TabelaDetalhe.IsEmpty());
    }
    dm->Desistir();
    EXPECT_EQ(Guardado(), antes);
}

// Every decimal and group the layout requires, as the build's tables of the
// NF-e schema say, taken out of the supplier's signed note in turn (signed
// again without it, so that only the rule is tried): the import refuses it
// naming the field, before any question, and nothing is stored.
TEST_F(ImportacaoNFe, EveryRequiredDecimalAndGroupTakenOutIsRefusedByName) {
    TNFe nfe;
    Nota(nfe, 2401, 0);   // one item: the item's group is required too
    const std::vector<teste::TSemCampo> casos = teste::SemCadaCampoObrigatorio(
        NFeProc(nfe, CertificadoFornecedor()), xml::TLeiaute::NFe400,
        std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30/nfe_v4.00.xsd", "NFe",
        [](const std::string& t) { return teste::Reassinar(t, CertificadoFornecedor()); });
    // The note's own groups and totals among them.
    for (const char* c : {"ide", "emit", "det", "prod", "imposto", "ICMS", "total", "ICMSTot", "vNF", "vProd", "qCom",
                          "vUnCom", "transp", "pag", "detPag", "vPag", "vDup"}) {
        bool achado = false;
        for (const auto& k : casos) achado = achado || k.Campo == c;
        EXPECT_TRUE(achado) << c << " is not among the required fields found";
    }
    const std::string antes = Guardado();
    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caminho);
        Recusada(c.Texto, [&](const std::string& m) { return teste::Nomeia(m, c.Campo); });
    }
    dm->Desistir();
    EXPECT_EQ(Guardado(), antes);
}

// A note whose values contradict its items, as the authority's receipt
// rules hold them (those the fake authority applies to the company's own
// notes): refused before any question, naming the field and both values.
TEST_F(ImportacaoNFe, TotalsThatContradictTheirItemsAreRefusedNamingBothValues) {
    const auto reais = [](Currency v) { return rtl::FormatCurr(",0.00", v); };
    struct Caso {
        const char* nome;
        std::function<void(TNFe&)> mudar;
        std::function<std::string(const TNFe&)> esperado;
    };
    const Caso casos[] = {
        {"vNF", [](TNFe& n) { n.Total.ICMSTot.vNF = n.Total.ICMSTot.vNF * Currency(100); },
         [&](const TNFe& n) {
             return "vNF " + reais(n.Total.ICMSTot.vNF) + " na nota, " + reais(n.Total.ICMSTot.vProd) +
                    " pela soma dos itens";
         }},
        {"vProd do item", [](TNFe& n) { n.Det[0].Prod.vUnCom = n.Det[0].Prod.vUnTrib = n.Det[0].Prod.vUnCom * 10; },
         [&](const TNFe& n) {
             return "item 1: vProd " + reais(n.Det[0].Prod.vProd) + " na nota, " +
                    reais(Currency::FromDouble(n.Det[0].Prod.vUnCom * n.Det[0].Prod.qCom.ToDouble())) +
                    " por qCom × vUnCom";
         }},
        {"vICMS do item", [](TNFe& n) { n.Det[0].Imposto.ICMS.vICMS += Currency(5); },
         [&](const TNFe& n) { return "item 1: vICMS " + reais(n.Det[0].Imposto.ICMS.vICMS) + " na nota"; }},
        {"vICMS total", [](TNFe& n) { n.Total.ICMSTot.vICMS += Currency(5); },
         [&](const TNFe& n) {
             return "vICMS " + reais(n.Total.ICMSTot.vICMS) + " na nota, " +
                    reais(n.Total.ICMSTot.vICMS - Currency(5)) + " pela soma dos itens";
         }},
        {"duplicatas", [](TNFe& n) { n.Cobr.Dup[0].vDup = n.Cobr.Dup[0].vDup - Currency(1); },
         [&](const TNFe& n) {
             return "vLiq " + reais(n.Cobr.Fat.vLiq) + " na nota, " + reais(n.Cobr.Fat.vLiq - Currency(1)) +
                    " pela soma das duplicatas";
         }},
    };
    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    int numero = 2501;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe;
        Nota(nfe, numero++, 0);
        c.mudar(nfe);
        const std::string texto = NFeProc(nfe, CertificadoFornecedor());
        Recusada(texto, [&](const std::string& m) { return m.find(c.esperado(nfe)) != std::string::npos; });
    }
    dm->Desistir();
}

// An element repeated beyond what its layout admits (a second total, CFOP,
// issuer's CNPJ, more duplicates than the layout's 120) and duplicates that
// sum above the invoice: refused before any question, so whatever the
// schema question would be answered, naming the element with its line or
// both sums; nothing stored.
TEST_F(ImportacaoNFe, ElementsBeyondTheirMaximumAndInstalmentsBelowTheInvoiceAreRefused) {
    TNFe nfe;
    Nota(nfe, 2551, 0);
    const std::string proc = NFeProc(nfe, CertificadoFornecedor());
    const auto reais = [](Currency v) { return rtl::FormatCurr(",0.00", v); };
    const auto elemento = [&](const char* tag, const std::string& depois = {}) {
        const std::string abre = std::string("<") + tag + ">", fecha = std::string("</") + tag + ">";
        const size_t a = proc.find(abre, depois.empty() ? 0 : proc.find(depois));
        return proc.substr(a, proc.find(fecha, a) + fecha.size() - a);
    };
    const auto repetido = [&](const char* tag, const std::string& depois = {}) {
        const std::string e = elemento(tag, depois);
        return teste::Trocar(proc, e, e + e, depois);
    };
    // The duplicates in place of the note's: n of `valor` each.
    const auto duplicatas = [&](int n, const std::string& valor) {
        const size_t a = proc.find("<dup>"), b = proc.rfind("</dup>") + 6;
        std::string dups;
        for (int i = 0; i < n; ++i)
            dups += "<dup><nDup>" + std::string(i < 9 ? "00" : i < 99 ? "0" : "") + std::to_string(i + 1) +
                    "</nDup><dVenc>2027-01-15</dVenc><vDup>" + valor + "</vDup></dup>";
        std::string t = proc;
        t.replace(a, b - a, dups);
        return t;
    };
    const struct {
        const char* nome;
        std::string texto;
        std::string esperado;
    } casos[] = {
        {"vNF", repetido("vNF"), "Elemento repetido além do máximo: vNF (em /NFe/infNFe/total/ICMSTot/vNF[2], linha "},
        {"CFOP", repetido("CFOP"), "Elemento repetido além do máximo: CFOP (em /NFe/infNFe/det/prod/CFOP[2], linha "},
        {"nNF", repetido("nNF"), "Elemento repetido além do máximo: nNF (em /NFe/infNFe/ide/nNF[2], linha "},
        {"CNPJ do emitente", repetido("CNPJ", "<emit>"),
         "Elemento repetido além do máximo: CNPJ (em /NFe/infNFe/emit/CNPJ[2], linha "},
        {"dVenc", repetido("dVenc"), "Elemento repetido além do máximo: dVenc (em /NFe/infNFe/cobr/dup[1]/dVenc[2]"},
        {"vDup", repetido("vDup"), "Elemento repetido além do máximo: vDup (em /NFe/infNFe/cobr/dup[1]/vDup[2]"},
        {"total", repetido("total"), "Elemento repetido além do máximo: total (em /NFe/infNFe/total[2], linha "},
        {"123 duplicatas", duplicatas(123, "16.00"),
         "Elemento repetido além do máximo: dup (em /NFe/infNFe/cobr/dup[121], linha "},
        // The authority takes no prefix: told as such, not as no note at all.
        {"prefixo", teste::Trocar(teste::Trocar(proc, "<NFe xmlns=", "<nfe:NFe xmlns:nfe="), "</NFe>", "</nfe:NFe>"),
         "o elemento nfe:NFe está escrito com o prefixo de namespace 'nfe', que o leiaute não admite"},
        // The authority's rule 851: duplicates below the invoice's net
        // value (a sum above it, interest, is the note's; a test of the
        // sound notes saves one).
        {"duplicatas abaixo", duplicatas(1, "1.00"),
         "vLiq " + reais(nfe.Cobr.Fat.vLiq) + " na nota, 1,00 pela soma das duplicatas (vDup) (851-Rejeição: Soma do "
         "valor das parcelas difere do Valor Líquido da Fatura)"},
    };
    const std::string antes = Guardado();
    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Recusada(teste::Reassinar(c.texto, CertificadoFornecedor()),
                 [&](const std::string& m) { return m.find(c.esperado) != std::string::npos; });
    }
    dm->Desistir();
    EXPECT_EQ(Guardado(), antes);
}

// The protocol's number held to its layout's form, and a homologation note
// (tpAmb 2, of no fiscal value) refused by a company in production, in the
// note or in its protocol; the same note passes on to the question in a
// company still in homologation.
TEST_F(ImportacaoNFe, TheProtocolsNumberAndTheEnvironmentAreHeldToTheCompany) {
    TNFe nfe;
    Nota(nfe, 2601, 0);
    const std::string proc = NFeProc(nfe, CertificadoFornecedor());
    TNFe producao;
    Nota(producao, 2602, 0);
    producao.Ide.tpAmb = taProducao;
    const std::string procProducao =
        teste::Trocar(NFeProc(producao, CertificadoFornecedor()), "<tpAmb>2</tpAmb>", "<tpAmb>1</tpAmb>", "<infProt>");
    struct Caso {
        const char* nome;
        std::string texto;
        const char* ambiente;   // nfe.ambiente
        const char* erro;       // empty: the confirmation is asked
    } casos[] = {
        {"nProt de um algarismo", teste::Trocar(proc, "<nProt>135260000000001</nProt>", "<nProt>1</nProt>"), "2",
         "o número da autorização (nProt) '1' não tem 15 nem 17 algarismos"},
        {"nProt de 16", teste::Trocar(proc, "<nProt>135260000000001</nProt>", "<nProt>1352600000000012</nProt>"), "2",
         "o número da autorização (nProt) '1352600000000012' não tem 15 nem 17 algarismos"},
        {"nProt de 17", teste::Trocar(proc, "<nProt>135260000000001</nProt>", "<nProt>13526000000000123</nProt>"), "2",
         ""},
        {"homologação em produção", proc, "1", "NF-e emitida em homologação (tpAmb 2)"},
        {"protocolo de homologação em produção",
         teste::Trocar(procProducao, "<tpAmb>1</tpAmb>", "<tpAmb>2</tpAmb>", "<infProt>"), "1",
         "NF-e emitida em homologação (tpAmb 2)"},
        {"produção em produção", procProducao, "1", ""},
        {"homologação em homologação", proc, "2", ""},
        // A note of the layout before (3.10, until 2018): told so, not a bare invalid value.
        {"leiaute 3.10", teste::Reassinar(teste::Trocar(proc, "<infNFe versao=\"4.00\"", "<infNFe versao=\"3.10\""),
                                   CertificadoFornecedor()),
         "2",
         "Versão 3.10 do leiaute da NF-e não é aceita: o sistema lê somente a versão 4.00 (em /NFe/infNFe/@versao)"},
    };
    // The fiscal page's "Ambiente" as the parameters window stores it; a
    // new database's homologation given back.
    const auto ambiente = [&](const char* v) {
        GravarConfiguracao("nfe.ambiente", TipoConfigInteiro, rtl::Variant(std::stoi(v)), bd);
    };
    struct TAmbiente {
        std::function<void(const char*)> gravar;
        ~TAmbiente() { gravar("2"); }
    } restaura{ambiente};
    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ambiente(c.ambiente);
        if (*c.erro) {
            Recusada(c.texto, [&](const std::string& m) { return m.find(c.erro) != std::string::npos; });
            continue;
        }
        dialogs->ExpectMessage("Confirma a importação da NFe?", ui::mrNo);
        dm->ImportarXMLNFe(Gravar("protocolo.xml", c.texto), true);
        EXPECT_TRUE(T("CHAVE_DFE").IsNull());
    }
    dm->Desistir();
}

// Base64 allows whitespace inside a value: a DigestValue broken over lines
// (signed so, the signature verifying) is the protocol's digVal all the same.
TEST_F(ImportacaoNFe, AWrappedDigestIsReadAsBase64Allows) {
    TNFe nfe;
    Nota(nfe, 2201);
    xml::TXmlDocument doc = xml::TXmlDocument::Parse(NFeProc(nfe, CertificadoFornecedor()));
    const xml::TXmlNode si = doc.Root().Find("SignedInfo");
    xml::TXmlNode digest = si.Find("DigestValue");
    const std::string valor = digest.Text();
    ASSERT_EQ(valor, nfe.signature.DigestValue);
    digest.SetText("\n        " + valor.substr(0, 12) + "\n        " + valor.substr(12) + "\n      ");
    const xml::TCertificado certificado =
        xml::TCertificado::CarregarDados(CertificadoFornecedor().Pkcs12, CertificadoFornecedor().Senha);
    doc.Root().Find("SignatureValue")
        .SetText(rtl::Base64Encode(certificado.Assinar(si.Canonical(), xml::TAlgoritmoDigest::SHA1)));
    const std::string texto = doc.ToString(true);
    ASSERT_NE(texto.find(valor.substr(0, 12) + "\n"), std::string::npos);
    EXPECT_EQ(Executa("command -v xmlsec1"), 0) << "xmlsec1 ausente (pacote xmlsec1)";
    {
        EXPECT_EQ(Executa("xmlsec1 --verify --insecure --id-attr:Id http://www.portalfiscal.inf.br/nfe:infNFe '" +
                          Gravar("conferir.xml", texto) + "'"),
                  0);
    }
    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    dialogs->ExpectMessage("Confirma a importação da NFe?", ui::mrYes);
    if (Texto("select count(*) from PESSOAS where CPF_CNPJ = '12.345.678/0001-95'") == "0")
        dialogs->ExpectMessage("não está cadastrado", ui::mrNo);
    dm->ImportarXMLNFe(Gravar("quebrado.xml", texto), true);
    EXPECT_EQ(T("CHAVE_DFE").AsString(), nfe.infNFe.ID());
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 2);
    dm->Desistir();
}

// The signer's certificate: valid on the issue date, and its chain checked
// against the administrator's folder of trusted authorities; without one
// that vouches for it the question says so and the user decides.
TEST_F(ImportacaoNFe, TheSignersChainAndValidityAreChecked) {
    TNFe nfe;
    Nota(nfe, 2201);
    const std::string arquivo = Gravar("cadeia.xml", NFeProc(nfe, CertificadoFornecedor()));
    const std::string autoridades = pasta + "/autoridades";
    rtl::ForceDirectories(autoridades);
    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    auto perguntado = [&] { return dialogs->Shown().back().Text; };
    // No folder (the default, written empty): the plain warning; No imports nothing.
    dialogs->ExpectMessage("Confirma a importação da NFe?", ui::mrNo);
    dm->ImportarXMLNFe(arquivo, false);
    EXPECT_NE(perguntado().find("assinatura não verificada por uma autoridade confiável"), std::string::npos);
    EXPECT_EQ(perguntado().find("ASSINATURA INVÁLIDA!"), std::string::npos);
    EXPECT_TRUE(T("CHAVE_DFE").IsNull());
    EXPECT_EQ(Texto("select count(*) from CONFIGURACAO where NOME = 'compras.pasta_autoridades_confiaveis' and "
                    "coalesce(VALOR, '') = ''"),
              "1");
    // A folder with another authority: still not vouched for.
    xml::teste::TOpcoesCertificadoTeste o;
    o.CommonName = "OUTRA AUTORIDADE";
    o.Autoridade = true;
    o.Serial = 95;
    xml::teste::GravarArquivo(autoridades + "/outra.pem", xml::teste::GerarCertificadoTeste(o).CertPem);
    GravarConfiguracao("compras.pasta_autoridades_confiaveis", TipoConfigTexto, rtl::Variant(autoridades), bd);
    dialogs->ExpectMessage("Confirma a importação da NFe?", ui::mrNo);
    dm->ImportarXMLNFe(arquivo, false);
    EXPECT_NE(perguntado().find("assinatura não verificada por uma autoridade confiável"), std::string::npos);
    // The supplier's authority in the folder: no warning.
    xml::teste::GravarArquivo(autoridades + "/icp.pem", teste::AutoridadeFornecedor().CertPem);
    dialogs->ExpectMessage("Confirma a importação da NFe?", ui::mrNo);
    dm->ImportarXMLNFe(arquivo, false);
    EXPECT_EQ(perguntado().find("não verificada"), std::string::npos) << perguntado();
    EXPECT_EQ(perguntado().find("ASSINATURA INVÁLIDA!"), std::string::npos) << perguntado();

    // A certificate not valid yet on the issue date (a note dated a hundred
    // days before the certificate's first day).
    xml::teste::TOpcoesCertificadoTeste vencido;
    vencido.Emissor = &teste::AutoridadeFornecedor();
    vencido.Serial = 96;
    TNFe outra;
    Nota(outra, 2202);
    outra.Ide.dEmi = rtl::IncDay(rtl::Now(), -100);
    try {
        dm->ImportarXMLNFe(Gravar("vencido.xml", NFeProc(outra, xml::teste::GerarCertificadoTeste(vencido))), false);
        ADD_FAILURE() << "accepted";
    } catch (const rtl::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("Certificado fora da validade na emissão da NF-e"), std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("ASSINATURA INVÁLIDA!"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(T("CHAVE_DFE").IsNull());
    dm->Desistir();
    ExcluirConfiguracao("compras.pasta_autoridades_confiaveis", bd);
}

// The station's authorities file ("Autoridades (CA)" of the fiscal page,
// saved for the user as the window saves it) is trusted as the purchases'
// folder is: a note signed under its authority imports without the warning;
// one with the supplier's CNPJ under another authority keeps it; a file named
// but gone is said, and trusts nothing.
TEST_F(ImportacaoNFe, TheStationsAuthoritiesFileIsTrustedAsWell) {
    ExcluirConfiguracao("compras.pasta_autoridades_confiaveis", bd);
    const std::string ca = pasta + "/autoridades-estacao.pem";
    xml::teste::GravarArquivo(ca, teste::AutoridadeFornecedor().CertPem);
    // Kept in the station's store for every account, by an account of the group.
    quarv::vigia::ComoAdministradorDaEstacao(
        [&] { TParametros(bd).Gravar(Propriedade(TIdPropriedade::ArquivoAutoridades), rtl::Variant(ca)); });
    ASSERT_EQ(ArquivoAutoridadesEstacao(), ArquivoAutoridadesGuardadas());
    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    auto perguntado = [&] { return dialogs->Shown().back().Text; };
    auto importar = [&](int numero, const xml::teste::TCertificadoTeste& assinante) {
        TNFe nfe;
        Nota(nfe, numero);
        dialogs->ExpectMessage("Confirma a importação da NFe?", ui::mrNo);
        dm->ImportarXMLNFe(Gravar("estacao-" + std::to_string(numero) + ".xml", NFeProc(nfe, assinante)), false);
        EXPECT_EQ(perguntado().find("ASSINATURA INVÁLIDA!"), std::string::npos) << perguntado();
        EXPECT_TRUE(T("CHAVE_DFE").IsNull());
    };
    importar(2301, CertificadoFornecedor());
    EXPECT_EQ(perguntado().find("não verificada"), std::string::npos) << perguntado();

    xml::teste::TOpcoesCertificadoTeste o;
    o.CommonName = "OUTRA AUTORIDADE";
    o.Autoridade = true;
    o.DiasInicio = -3650;
    o.DiasValidade = 7300;
    o.Serial = 97;
    const xml::teste::TCertificadoTeste outra = xml::teste::GerarCertificadoTeste(o);
    xml::teste::TOpcoesCertificadoTeste f;
    f.Emissor = &outra;
    f.DiasInicio = -3000;
    f.DiasValidade = 6000;
    f.Serial = 98;
    importar(2302, xml::teste::GerarCertificadoTeste(f));
    EXPECT_NE(perguntado().find("Atenção: assinatura não verificada por uma autoridade confiável"), std::string::npos)
        << perguntado();

    // Both the station's copy and the file of before gone.
    quarv::vigia::ComoAdministradorDaEstacao([&] { rtl::DeleteFile(ArquivoAutoridadesGuardadas()); });
    rtl::DeleteFile(ca);
    importar(2303, CertificadoFornecedor());
    EXPECT_NE(perguntado().find("assinatura não verificada por uma autoridade confiável (Arquivo de autoridades "
                                "certificadoras não encontrado: " + ca),
              std::string::npos)
        << perguntado();
    dm->Desistir();
    TParametros(bd).Gravar(Propriedade(TIdPropriedade::ArquivoAutoridades), rtl::Variant(std::string()));
}

// Through the entry window's "Importar XML DF-e" on an installed copy, with no
// schema path set by anyone: a note off its schema is caught by the delivered
// schemas (the question defaulting to No) and a sound one passes them
// without a question.
TEST_F(ImportacaoNFe, TheWindowsImportValidatesAgainstTheInstalledSchemas) {
    auto* f = ui::New<TFormCompras>(nullptr, dm.get(), false);
    f->Show();
    dm->Novo();
    T("FORNECEDOR").SetAsInteger(7001);
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {Gravar("fora.xml", teste::NFeProcForaDoEsquema(2301))})
        .ExpectMessage("Continuar?", ui::mrNo);
    f->btnAbrirXML->Click();
    EXPECT_EQ(dialogs->Shown().back().Default, ui::mbNo);
    EXPECT_EQ(dialogs->Shown().back().Text.find("Erro ao carregar o schema"), std::string::npos)
        << dialogs->Shown().back().Text;
    EXPECT_TRUE(T("CHAVE_DFE").IsNull());

    TNFe nfe;
    Nota(nfe, 2302);
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {Gravar("boa.xml", NFeProc(nfe, CertificadoFornecedor()))})
        .ExpectMessage("Confirma a importação da NFe?", ui::mrYes);
    if (Texto("select count(*) from PESSOAS where CPF_CNPJ = '12.345.678/0001-95'") == "0")
        dialogs->ExpectMessage("não está cadastrado", ui::mrNo);
    f->btnAbrirXML->Click();
    EXPECT_EQ(T("CHAVE_DFE").AsString(), nfe.infNFe.ID());
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 2);
    EXPECT_EQ(dm->NFE().Configuracoes().Arquivos().PathSchemas().rfind(rtl::ExcludeTrailingPathDelimiter(PastaAplicacao()), 0), 0u)
        << dm->NFE().Configuracoes().Arquivos().PathSchemas();
    dm->Desistir();
    ui::Free(f);
}

}  // namespace

namespace {

// The text in UTF-16LE with its byte-order mark, as some programs save it.
std::string Utf16LE(const std::string& utf8) {
    iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
    std::string r = "\xFF\xFE";
    std::string saida(utf8.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t il = utf8.size(), ol = saida.size();
    char* out = saida.data();
    iconv(cd, &in, &il, &out, &ol);
    iconv_close(cd);
    return r + saida.substr(0, saida.size() - ol);
}

// The supplier's note of that number, one item, without its declaration;
// with acentuada its item's description accented, signed as it stands (the
// writer writes none).
std::string NotaSemDeclaracao(int numero, bool acentuada) {
    TNFe nfe;
    Nota(nfe, numero, 0);
    std::string corpo = NFeProc(nfe, CertificadoFornecedor());
    if (acentuada)
        corpo = teste::Reassinar(teste::Trocar(corpo, "PRODUTO DE TESTE NUMERO 1", "PRODUTO DE TESTE NÚMERO 1"),
                                 CertificadoFornecedor());
    if (corpo.rfind("<?xml", 0) == 0) corpo = corpo.substr(corpo.find("?>") + 2);
    return corpo;
}

// A note in the encodings a supplier's file may carry: read as written, its
// item's accented text intact, saved with the entry byte for byte (the
// signature verifying on the stored bytes), its item's CFOP worked out; an
// item without CFOP stops the save.
TEST_F(ImportacaoNFe, AnyEncodingIsReadAndTheBytesReceivedAreKept) {
    const std::string corpo = NotaSemDeclaracao(5301, true);
    const std::string chave = corpo.substr(corpo.find("Id=\"NFe") + 7, 44);
    ASSERT_NE(corpo.find("NÚMERO"), std::string::npos);
    const struct {
        const char* nome;
        std::string bytes;
    } casos[] = {
        {"iso-8859-1.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" +
                               rtl::FromUtf8(corpo, rtl::TEncoding::ISO8859_1, rtl::Unmappable::Raise)},
        {"windows-1252.xml", "<?xml version='1.0' encoding='windows-1252'?>\r\n" +
                                 rtl::FromUtf8(corpo, rtl::TEncoding::Windows1252, rtl::Unmappable::Raise)},
        {"utf-16.xml", Utf16LE("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + corpo)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_EQ(c.bytes.find("NÚMERO"), std::string::npos) << "not UTF-8";
        dm->Novo();
        T("FORNECEDOR").SetAsInteger(7001);
        dialogs->ExpectMessage("Confirma a importação da NFe?", ui::mrYes);
        if (Texto("select count(*) from PESSOAS where CPF_CNPJ = '12.345.678/0001-95'") == "0")
            dialogs->ExpectMessage("não está cadastrado", ui::mrYes).ExpectModal("FormContatos", [](ui::TCustomForm& f) {
                static_cast<TFormContatos&>(f).BtGravar->Click();
            });
        dm->ImportarXMLNFe(Gravar(c.nome, c.bytes), true);
        ASSERT_EQ(T("CHAVE_DFE").AsString(), chave);
        EXPECT_EQ(dm->NFE().NotasFiscais().Items(0).NFe().Det[0].Prod.xProd, "PRODUTO DE TESTE NÚMERO 1");
        ASSERT_EQ(dm->TabelaDetalhe.RecordCount(), 1);
        EXPECT_FALSE(I("CFOP").IsNull()) << "by the entry CFOP rule";
        // Without its CFOP the item stops the save.
        const int cfop = I("CFOP").AsInteger();
        dm->TabelaDetalhe.Edit();
        I("CFOP").Clear();
        dm->TabelaDetalhe.Post();
        dialogs->ExpectMessage("Informe o valor do campo 'CFOP' [Item: 1]", ui::mrOk);
        EXPECT_FALSE(dm->Gravar());
        dm->TabelaDetalhe.Edit();
        I("CFOP").SetAsInteger(cfop);
        dm->TabelaDetalhe.Post();
        ASSERT_TRUE(dm->Gravar());
        const std::string numero = T("NUMPEDIDO").AsString();
        const std::string guardado = Texto("select XML_DFE from COMPRAS where NUMPEDIDO = " + numero);
        EXPECT_EQ(guardado, c.bytes) << "byte for byte";
        {
            EXPECT_EQ(Executa("xmlsec1 --verify --insecure --id-attr:Id http://www.portalfiscal.inf.br/nfe:infNFe '" +
                              Gravar(std::string("guardado-") + c.nome, guardado) + "'"),
                      0);
        }
        // Edited again, the stored note is read as received.
        dm->Alterar();
        ASSERT_EQ(dm->NFE().NotasFiscais().Count(), 1);
        EXPECT_EQ(dm->NFE().NotasFiscais().Items(0).NFe().Det[0].Prod.xProd, "PRODUTO DE TESTE NÚMERO 1");
        dm->Desistir();
        Executar(*bd, {"delete from PAGAR where COMPRA = " + numero, "delete from COMPRAS where NUMPEDIDO = " + numero});
    }
}

}  // namespace

namespace {

// A database of the steps before the received documents were kept as their
// bytes: its text columns (an entry's note in COMPRAS.XML_DFE, the
// distribution's documents and summaries in DFE_DESTINADOS, the store of
// fiscal XML documents) held each as
// characters of the database's set, whatever encoding its declaration named,
// and their readers took them as UTF-8 with the declaration dropped. Brought
// up to date, each reads back with the same characters (an entry's note
// through the entry module) and its signature verifies where it verified
// before; an empty text stays empty, a null one null.
TEST_F(ImportacaoNFe, TheNotesOfAnOlderDatabaseReadTheSameAfterTheUpgrade) {
    const std::string acentuada = NotaSemDeclaracao(5401, true), plana = NotaSemDeclaracao(5402, false);
    const struct {
        int numero;
        bool nulo;
        std::string texto;   // as the old column held it
        std::string corpo;   // what its reader parsed
        const char* produto;
    } casos[] = {
        {-81, false, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + acentuada, acentuada, "PRODUTO DE TESTE NÚMERO 1"},
        {-82, false, "<?xml version='1.0' encoding='utf-8'?>" + acentuada, acentuada, "PRODUTO DE TESTE NÚMERO 1"},
        {-83, false, plana, plana, "PRODUTO DE TESTE NUMERO 1"},
        {-84, false, "", "", nullptr},
        {-85, true, "", "", nullptr},
    };

    db::TIBDatabase antiga;
    {
        (void)db::test::TempFolder();
        const std::string caminho = db::test::TempFolder() + "/recebidos-985.fdb";
        if (rtl::FileExists(caminho)) rtl::DeleteFile(caminho);
        TOpcoesBaseDados o;
        o.GravacaoForcada = false;
        o.UltimoPasso = 985;
        CriarBaseDados(caminho, o);
        antiga.DatabaseName = caminho;
        db::test::SetTestParams(antiga);
        antiga.Open();
    }
    const std::string subtipos =
        "select list(trim(RF.RDB$RELATION_NAME) || '.' || trim(RF.RDB$FIELD_NAME) || ':' || F.RDB$FIELD_SUB_TYPE, ' ') "
        "from (select * from RDB$RELATION_FIELDS order by RDB$RELATION_NAME, RDB$FIELD_NAME) RF join RDB$FIELDS F on "
        "F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE where (RF.RDB$FIELD_NAME starting with 'XML_DFE' and "
        "RF.RDB$RELATION_NAME in ('COMPRAS', 'DFE_DESTINADOS')) or (RF.RDB$RELATION_NAME = 'REPOSITORIO_XML' and "
        "RF.RDB$FIELD_NAME = 'ARQUIVO_XML')";
    ASSERT_EQ(teste::Valor(antiga, subtipos),
              "COMPRAS.XML_DFE:1 DFE_DESTINADOS.XML_DFE:1 DFE_DESTINADOS.XML_DFE_RESUMO:1 REPOSITORIO_XML.ARQUIVO_XML:1")
        << "the text columns";
    Executar(antiga, {"insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (7001, 'FORNECEDOR UM', 0)",
                      "insert into FORNECEDORES (CODIGO) values (7001)"});
    {
        db::TIBTransaction tr(&antiga);
        db::TIBSQL q(&antiga, &tr);
        for (const char* sql : {"insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA, XML_DFE) values "
                                "(:NUMERO, 'CP', 7001, current_date, :XML)",
                                "insert into DFE_DESTINADOS (EMPRESA_ID, CHAVE_DFE, XML_DFE, XML_DFE_RESUMO) values "
                                "(1, :NUMERO, :XML, :XML)",
                                "insert into REPOSITORIO_XML (ID, TIPO_ARMAZENAMENTO, ARQUIVO_XML) values "
                                "(:NUMERO, 0, :XML)"}) {
            q.SQL().SetText(sql);
            for (const auto& c : casos) {
                q.ParamByName("NUMERO")->SetAsInteger(c.numero);
                if (c.nulo) q.ParamByName("XML")->Clear();
                else q.ParamByName("XML")->SetAsString(c.texto);
                q.ExecQuery();
            }
        }
        tr.Commit();
    }
    // What the old reader had: the text, its signature verifying on it.
    for (const auto& c : casos) {
        if (c.corpo.empty()) continue;
        SCOPED_TRACE(c.numero);
        ASSERT_EQ(teste::Valor(antiga, "select XML_DFE from COMPRAS where NUMPEDIDO = " + std::to_string(c.numero)),
                  c.texto);
        EXPECT_TRUE(VerificarDocumentoRecebido(c.corpo, DocumentoNFe).AssinaturaValida);
    }

    EXPECT_GT(AtualizarBaseDados(antiga), 0);
    EXPECT_EQ(PassoAtual(antiga), PassosEsquema().back().Numero);
    EXPECT_EQ(teste::Valor(antiga, subtipos),
              "COMPRAS.XML_DFE:0 DFE_DESTINADOS.XML_DFE:0 DFE_DESTINADOS.XML_DFE_RESUMO:0 REPOSITORIO_XML.ARQUIVO_XML:0")
        << "the binary columns";
    auto modulo = teste::NovoModulo<TDMCompras>(antiga);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        const std::string n = std::to_string(c.numero);
        for (const char* onde : {"XML_DFE from COMPRAS where NUMPEDIDO", "XML_DFE from DFE_DESTINADOS where CHAVE_DFE",
                                 "XML_DFE_RESUMO from DFE_DESTINADOS where CHAVE_DFE",
                                 "ARQUIVO_XML from REPOSITORIO_XML where ID"}) {
            SCOPED_TRACE(onde);
            const std::string guardado = teste::Valor(antiga, std::string("select ") + onde + " = " + n);
            if (!c.corpo.empty()) {
                const std::string lido = xml::TextoXmlEmUtf8(guardado);
                EXPECT_TRUE(lido.substr(lido.rfind("<?xml", 0) == 0 ? lido.find("?>") + 2 : 0) == c.corpo)
                    << "the same characters, not " << lido.substr(lido.find("<xProd>"), 40);
                EXPECT_TRUE(VerificarDocumentoRecebido(lido, DocumentoNFe).AssinaturaValida);
            } else {
                const std::string coluna = std::string(onde).substr(0, std::string(onde).find(' '));
                EXPECT_EQ(teste::Valor(antiga, "select iif(" + coluna + " is null, 'nulo', octet_length(" + coluna +
                                                   "))" + std::string(onde).substr(coluna.size()) + " = " + n),
                          c.nulo ? "nulo" : "0");
            }
        }
        ASSERT_TRUE(modulo->Localizar("NUMPEDIDO", n));
        modulo->Alterar();
        ASSERT_TRUE(modulo->EmEdicao());
        if (c.produto) {
            ASSERT_EQ(modulo->NFE().NotasFiscais().Count(), 1);
            EXPECT_EQ(modulo->NFE().NotasFiscais().Items(0).NFe().Det[0].Prod.xProd, c.produto);
            EXPECT_TRUE(modulo->NFE().NotasFiscais().Items(0).VerificarAssinatura())
                << modulo->NFE().NotasFiscais().Items(0).ErroValidacao();
        } else {
            EXPECT_EQ(modulo->NFE().NotasFiscais().Count(), 0);
        }
        modulo->Desistir();
    }
    modulo.reset();
    antiga.DropDatabase();
}

}  // namespace

namespace {

// Sound notes of every shape the NF-e layout allows, made by a walk of the
// official schema (every optional group taken and left, every choice's
// branches in turn, the CSTs and CSOSNs among them, repeated elements at
// their least, a few and their most, 120 duplicates once), made consistent
// as their issuers make them and drawn apart per note (a company by its
// CNPJ or a producer by its CPF, signed each by its own certificate; its
// state; its environment; the whole billed, a part paid in cash, interest,
// a discount), and judged by xmllint against the official schema, not by
// the build's tables: each one, in UTF-8, ISO-8859-1 or UTF-16, is imported,
// its new supplier registered in the people window, completed where the
// import says what its duplicates leave, saved, and what is stored read
// against the note by a reading of its XML apart from the program's; the
// pairs of the interacting choices met are printed. Each single mutation
// that xmllint refuses (a required element or attribute taken out, an
// element beyond its maximum, a value not of its form) is refused naming
// what it changed, with nothing stored. The seed is fixed: the same notes
// every run.
TEST_F(ImportacaoNFe, EverySoundNoteOfTheLayoutIsImportedSavedAsItSaysAndEachForbiddenMutationRefusedByName) {
    const std::string esquema = std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30/nfe_v4.00.xsd";
    const auto corpus = xml::teste::GerarCorpus(
        std::string(QUARV_SOURCE_DIR) + "/platform/xml/testing/gerar_documentos.py", esquema, pasta + "/corpus",
        {"--raiz", "NFe", "--semente", "174", "--quantos", "36", "--mutacoes", "4", "--exigir", "dest", "--grande",
         "dup=120", "--acerto", std::string(QUARV_SOURCE_DIR) + "/fiscal/nfe/testing/acerto_nfe.py"});
    // The generated signature gives way to the issuer's own (the producer's
    // e-CPF for a note by a CPF); the note goes in its authorisation, of its
    // environment, whose digVal follows the new digest.
    const auto assinada = [](std::string nota) {
        if (nota.rfind("<?xml", 0) == 0) nota = nota.substr(nota.find("?>") + 2);
        const size_t a = nota.find("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"");
        const size_t b = a == std::string::npos ? a : nota.find("</Signature>", a);
        if (b != std::string::npos) nota.erase(a, b + 12 - a);
        const size_t id = nota.find("Id=\"NFe");
        const std::string chave = id == std::string::npos ? std::string(44, '0') : nota.substr(id + 7, 44);
        const size_t amb = nota.find("<tpAmb>");
        const std::string tpAmb = amb == std::string::npos ? "2" : nota.substr(amb + 7, 1);
        const std::string proc =
            "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + nota + "<protNFe versao=\"4.00\">"
            "<infProt><tpAmb>" + tpAmb + "</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" + chave +
            "</chNFe><dhRecbto>2026-12-15T10:35:00-03:00</dhRecbto><nProt>135260000000001</nProt><digVal>x</digVal>"
            "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>";
        return teste::Reassinar(proc, nota.find("<CPF>12345678909</CPF>") != std::string::npos
                                          ? CertificadoProdutor()
                                          : teste::CertificadoFornecedor());
    };
    const auto codificada = [](const std::string& proc, int i) {
        if (i % 3 == 1)
            return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" +
                   rtl::FromUtf8(proc, rtl::TEncoding::ISO8859_1, rtl::Unmappable::Raise);
        if (i % 3 == 2) return Utf16LE("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + proc);
        return proc;
    };
    const auto centavos = [](const std::string& t) {
        return t.empty() ? int64_t{0}
                         : std::stoll(t.substr(0, t.find('.'))) * 100 +
                               (t.find('.') == std::string::npos ? 0 : std::stoll((t.substr(t.find('.') + 1) + "00").substr(0, 2)));
    };
    std::map<std::string, int> pares;
    int sons = 0, mutacoes = 0;
    for (const auto& d : corpus) {
        SCOPED_TRACE(d.Arquivo + " " + d.Tipo + " " + d.Campo);
        if (!d.Mutacao) {
            ASSERT_TRUE(d.Valido) << "the generator wrote a note off its schema:\n" << d.Veredito;
            const std::string proc = assinada(rtl::ReadFileBytes(d.Arquivo));
            const xml::TXmlDocument doc = xml::TXmlDocument::Parse(proc);
            const xml::TXmlNode inf = doc.Root().Find("infNFe");
            // The note read apart: its issuer, what it bills and what its
            // duplicates leave of that for the user to complete.
            const xml::TXmlNode emit = inf.Child("emit");
            const bool produtor = static_cast<bool>(emit.Child("CPF"));
            const std::string d14 = emit.ChildText("CNPJ");
            const std::string documento = produtor ? "123.456.789-09"
                                                   : d14.substr(0, 2) + "." + d14.substr(2, 3) + "." + d14.substr(5, 3) +
                                                         "/" + d14.substr(8, 4) + "-" + d14.substr(12);
            const xml::TXmlNode cobr = inf.Child("cobr"), fat = cobr ? cobr.Child("fat") : xml::TXmlNode();
            const int64_t vNF = centavos(inf.Child("total").Child("ICMSTot").ChildText("vNF"));
            int64_t cobrado = vNF, duplicatas = 0;
            if (fat && fat.Child("vLiq")) cobrado = centavos(fat.ChildText("vLiq"));
            else if (fat && fat.Child("vOrig")) cobrado = centavos(fat.ChildText("vOrig")) - centavos(fat.ChildText("vDesc"));
            std::string parcelas;
            for (const xml::TXmlNode& dup : cobr ? cobr.Children("dup") : std::vector<xml::TXmlNode>{}) {
                duplicatas += centavos(dup.ChildText("vDup"));
                parcelas += QuatroCasas(dup.ChildText("vDup")) + "|";
            }
            const int64_t resto = cobrado > duplicatas ? cobrado - duplicatas : 0;
            if (resto) parcelas += QuatroCasas(Centavos(resto)) + "|";
            const std::string cobranca =
                std::string(!cobr ? "sem cobrança" : fat ? "fatura" : "só duplicatas") +
                (fat && centavos(fat.ChildText("vDesc")) > 0 ? " com desconto" : "") +
                (duplicatas > cobrado ? " com juros" : "") + (resto && duplicatas ? " e parte à vista" : "");
            // The choices that interact, each item's ICMS group with the
            // note's billing, issuer, state and environment, in pairs.
            const std::vector<std::string> escolhas = {
                "cobrança " + cobranca, std::string("emitente ") + (produtor ? "CPF" : "CNPJ"),
                "cUF " + inf.Child("ide").ChildText("cUF"), "tpAmb " + inf.Child("ide").ChildText("tpAmb")};
            for (size_t x = 0; x < escolhas.size(); ++x)
                for (size_t y = x + 1; y < escolhas.size(); ++y) ++pares[escolhas[x] + " × " + escolhas[y]];
            for (const xml::TXmlNode& det : inf.Children("det")) {
                const xml::TXmlNode icms = det.Child("imposto").Child("ICMS");
                const std::string grupo =
                    "ICMS " + (icms ? icms.FirstChild().LocalName() : std::string("nenhum (ISSQN)"));
                for (const std::string& e : escolhas) ++pares[grupo + " × " + e];
            }

            dm->Novo();
            T("FORNECEDOR").SetAsInteger(7001);
            dialogs->ExpectMessage("Confirma a importação da NFe?", ui::mrYes);
            const std::string pessoa =
                Texto("select trim(coalesce(max(iif(F.CODIGO is null, 'pessoa', 'fornecedor')), 'nenhuma')) from PESSOAS P "
                      "left join FORNECEDORES F on F.CODIGO = P.CODIGO where P.CPF_CNPJ = '" + documento + "'");
            if (pessoa == "nenhuma")
                dialogs->ExpectMessage("não está cadastrado", ui::mrYes)
                    .ExpectModal("FormContatos",
                                 [](ui::TCustomForm& f) { static_cast<TFormContatos&>(f).BtGravar->Click(); });
            if (pessoa == "pessoa") dialogs->ExpectMessage("deve ser marcado como fornecedor", ui::mrYes);
            // A note of return is proposed as the return of a sale; kept a
            // purchase here, as the rest of the run reads it.
            if (inf.Child("ide").ChildText("finNFe") == "4")
                dialogs->ExpectMessage("A NF-e importada é uma nota de devolução (finalidade 4)", ui::mrNo);
            if (resto && duplicatas) dialogs->ExpectMessage("informe no parcelamento", ui::mrOk);
            try {
                dm->ImportarXMLNFe(Gravar("som.xml", codificada(proc, sons)), true);
                EXPECT_EQ(T("CHAVE_DFE").AsString(), inf.Attribute("Id").substr(3));
                EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
                // The user links each item to its product (giving the
                // factor of a unit the product lacks) and adds what the
                // duplicates leave, paid in cash.
                for (dm->TabelaDetalhe.First(); !dm->TabelaDetalhe.Eof(); dm->TabelaDetalhe.Next()) {
                    dm->TabelaDetalhe.Edit();
                    I("PRODUTO").SetAsString("X2");
                    if (I("FATOR_CONVERSAO").AsFloat() == 0) I("FATOR_CONVERSAO").SetAsFloat(1);
                    dm->TabelaDetalhe.Post();
                }
                if (resto) {
                    dm->NovaParcela();
                    dm->dstParcelamento.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(1);
                    dm->dstParcelamento.FieldByName("VALOR")->SetAsCurrency(Currency::FromRaw(resto * 100));
                    dm->dstParcelamento.Post();
                }
                const bool gravada = dm->Gravar();
                EXPECT_TRUE(gravada) << "a sound note not saved: "
                                     << (dialogs->Shown().empty() ? "" : dialogs->Shown().back().Text);
                if (gravada) ConferirEntrada(proc, documento, parcelas);
                else dm->Desistir();
            } catch (const std::exception& e) {
                ADD_FAILURE() << "a sound note refused: " << e.what();
                dm->Desistir();
            }
            dialogs->Clear();
            ++sons;
        } else if (!d.Valido) {
            dm->Novo();
            T("FORNECEDOR").SetAsInteger(7001);
            const std::string antes = Guardado();
            Recusada(assinada(rtl::ReadFileBytes(d.Arquivo)),
                     [&](const std::string& m) { return teste::Nomeia(m, d.Campo); });
            EXPECT_EQ(Guardado(), antes);
            dm->Desistir();
            ++mutacoes;
        }
    }
    std::cout << "Pares das escolhas da população gerada:\n";
    for (const auto& [par, n] : pares) std::cout << "  " << par << ": " << n << "\n";
    for (const char* par : {"emitente CNPJ × tpAmb 1", "emitente CNPJ × tpAmb 2", "emitente CPF × tpAmb 1",
                            "emitente CPF × tpAmb 2", "cobrança fatura × emitente CNPJ",
                            "cobrança fatura com juros × emitente CPF",
                            "cobrança só duplicatas e parte à vista × emitente CNPJ",
                            "cobrança só duplicatas e parte à vista × emitente CPF",
                            "cobrança sem cobrança × emitente CPF"})
        EXPECT_TRUE(pares.count(par)) << par;
    EXPECT_TRUE(std::any_of(pares.begin(), pares.end(),
                            [](const auto& p) { return p.first.find("com desconto") != std::string::npos; }))
        << "an invoice discount";
    EXPECT_GE(sons, 30);
    EXPECT_GE(mutacoes, 100);
}

}  // namespace

namespace {

// A supplier's sound note of the cases met: what is stored after the
// import and the save, as the note says it.
struct TCasoDeNota {
    const char* nome = "";
    teste::TNotaFornecedor nota;
    const xml::teste::TCertificadoTeste* (*certificado)() = nullptr;
    // What the import tells of the instalments (null: nothing) and the
    // instalment the user then adds (paid in cash) to complete them.
    const char* aviso = nullptr;
    Currency completar;
    // Stored: the entry's total, the instalments' values, the items' unit
    // values, AD_DESON_ICMS_TNOTA.
    const char* total = "";
    const char* parcelas = "";
    const char* unitarios = "";
    const char* desoneracao = "";
};

teste::TItemFornecedor ItemICMS00(const std::string& vProd, const std::string& vICMS) {
    teste::TItemFornecedor i;
    i.vUnCom = i.vProd = vProd;
    i.icms = "<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>" + vProd +
             "</vBC><pICMS>18.0000</pICMS><vICMS>" + vICMS + "</vICMS></ICMS00>";
    return i;
}

std::string Dup(const char* n, int dias, const char* v) {
    return std::string("<dup><nDup>") + n + "</nDup><dVenc>" + teste::DiaDoLeiaute(dias) + "</dVenc><vDup>" + v +
           "</vDup></dup>";
}

std::vector<TCasoDeNota> CasosDeNotas() {
    std::vector<TCasoDeNota> casos;
    {
        // A producer by its CPF (series 920), signed by the producer's
        // e-CPF; a fractional quantity at a unit value of ten places.
        TCasoDeNota c;
        c.nome = "produtor com e-CPF";
        teste::TNotaFornecedor& n = c.nota;
        n.numero = 18201;
        n.serie = 920;
        n.cnpj.clear();
        n.cpf = "12345678909";
        n.xNome = "JOSE DA SILVA";
        teste::TItemFornecedor i;
        i.xProd = "MILHO EM GRAO";
        i.NCM = "10059010";
        i.CFOP = "5101";
        i.qCom = "2.5000";
        i.vUnCom = "1234.5678901234";
        i.vProd = "3086.42";
        i.icms = "<ICMS51><orig>0</orig><CST>51</CST></ICMS51>";
        i.pis = "<PISNT><CST>08</CST></PISNT>";
        i.cofins = "<COFINSNT><CST>08</CST></COFINSNT>";
        n.itens = {i};
        teste::TTotaisFornecedor t;
        t.vProd = t.vNF = "3086.42";
        n.icmsTot = t.Texto();
        n.cobr = "<cobr><fat><nFat>18201</nFat><vOrig>3086.42</vOrig><vDesc>0.00</vDesc><vLiq>3086.42</vLiq></fat>" +
                 Dup("001", 28, "3086.42") + "</cobr>";
        n.detPag = "<detPag><indPag>1</indPag><tPag>15</tPag><vPag>3086.42</vPag></detPag>";
        c.certificado = [] { return &CertificadoProdutor(); };
        c.total = "3086.42";
        c.parcelas = "3086.42";
        c.unitarios = "1234.5679";
        c.desoneracao = "S";
        casos.push_back(c);
    }
    const auto fornecedor = [] { return &teste::CertificadoFornecedor(); };
    // One item of CST 00 (18 %) of vProd, billed as `cobr` says and paid as
    // `detPag` says; its instalments `parcelas` once saved.
    const auto icms00 = [&](const char* nome, int numero, const std::string& vProd, const std::string& vICMS,
                            const std::string& cobr, const std::string& detPag, const char* parcelas) {
        TCasoDeNota c;
        c.nome = nome;
        c.nota.numero = numero;
        c.nota.itens = {ItemICMS00(vProd, vICMS)};
        teste::TTotaisFornecedor t;
        t.vBC = t.vProd = t.vNF = vProd;
        t.vICMS = vICMS;
        c.nota.icmsTot = t.Texto();
        c.nota.cobr = cobr;
        c.nota.detPag = detPag;
        c.certificado = fornecedor;
        c.parcelas = parcelas;
        c.desoneracao = "S";
        return c;
    };
    static const std::string totais[] = {"2400.00", "2200.00", "2000.00"};
    static const std::string unitarios[] = {"2400.0000", "2200.0000", "2000.0000"};
    // Duplicates with interest above the invoice's net value.
    casos.push_back(icms00("juros acima de vLiq", 18202, totais[0], "432.00",
                           "<cobr><fat><nFat>18202</nFat><vOrig>2400.00</vOrig><vDesc>0.00</vDesc><vLiq>2400.00</vLiq>"
                           "</fat>" + Dup("001", 28, "1224.00") + Dup("002", 58, "1224.00") + "</cobr>",
                           "<detPag><indPag>1</indPag><tPag>15</tPag><vPag>2400.00</vPag></detPag>", "1224.00|1224.00"));
    // A part paid in cash (detPag 01), the rest by two duplicates, without
    // an invoice: the user completes the instalments.
    casos.push_back(icms00("parte à vista sem fat", 18203, totais[1], "396.00",
                           "<cobr>" + Dup("001", 28, "750.00") + Dup("002", 58, "750.00") + "</cobr>",
                           "<detPag><indPag>0</indPag><tPag>01</tPag><vPag>700.00</vPag></detPag><detPag>"
                           "<indPag>1</indPag><tPag>15</tPag><vPag>1500.00</vPag></detPag>",
                           "750.00|750.00|700.00"));
    casos.back().aviso = "As duplicatas da NF-e somam R$ 1.500,00 e a nota cobra R$ 2.200,00: informe no "
                         "parcelamento os R$ 700,00 restantes";
    casos.back().completar = Currency(700);
    // An invoice discount: the instalments are what the supplier charges,
    // the entry's total the note's.
    casos.push_back(icms00("desconto da fatura", 18204, totais[2], "360.00",
                           "<cobr><fat><nFat>18204</nFat><vOrig>2000.00</vOrig><vDesc>40.00</vDesc><vLiq>1960.00</vLiq>"
                           "</fat>" + Dup("001", 28, "980.00") + Dup("002", 58, "980.00") + "</cobr>",
                           "<detPag><indPag>1</indPag><tPag>15</tPag><vPag>2000.00</vPag></detPag>", "980.00|980.00"));
    for (int k = 0; k < 3; ++k) {
        TCasoDeNota& c = casos[casos.size() - 3 + static_cast<size_t>(k)];
        c.total = totais[k].c_str();
        c.unitarios = unitarios[k].c_str();
    }
    // The profiles of the suppliers met, each of one item: the ICMS group,
    // what else the item carries, its totals beyond vProd and vNF.
    const auto perfil = [&](const char* nome, int numero, const std::string& vProd, const std::string& icms,
                            const std::string& impostos, const std::string& especifico,
                            const std::function<void(teste::TTotaisFornecedor&)>& totais, const std::string& vNF) {
        TCasoDeNota c;
        c.nome = nome;
        c.nota.numero = numero;
        teste::TItemFornecedor i;
        i.vUnCom = i.vProd = vProd;
        i.icms = icms;
        i.impostos = impostos;
        i.especifico = especifico;
        c.nota.itens = {i};
        teste::TTotaisFornecedor t;
        t.vProd = vProd;
        t.vNF = vNF;
        totais(t);
        c.nota.icmsTot = t.Texto();
        c.nota.cobr = "<cobr><fat><nFat>" + std::to_string(numero) + "</nFat><vOrig>" + vNF + "</vOrig><vDesc>0.00</vDesc>"
                      "<vLiq>" + vNF + "</vLiq></fat>" + Dup("001", 28, vNF.c_str()) + "</cobr>";
        c.nota.detPag = "<detPag><indPag>1</indPag><tPag>15</tPag><vPag>" + vNF + "</vPag></detPag>";
        c.certificado = fornecedor;
        c.desoneracao = "S";
        return c;
    };
    const std::string icmsMil = "<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>1000.00</vBC><pICMS>18.0000"
                               "</pICMS><vICMS>180.00</vICMS></ICMS00>";
    const auto proprio = [](teste::TTotaisFornecedor& t) {
        t.vBC = "1000.00";
        t.vICMS = "180.00";
    };
    static const std::string totaisPerfis[] = {"1100.00", "1100.00", "1120.00", "1000.00", "1000.00"};
    // A wholesaler's ST with its FCP.
    casos.push_back(perfil("atacadista com ST e FCP-ST", 18206, "1000.00",
                           "<ICMS10><orig>0</orig><CST>10</CST><modBC>3</modBC><vBC>1000.00</vBC><pICMS>18.0000</pICMS>"
                           "<vICMS>180.00</vICMS><modBCST>4</modBCST><pMVAST>40.0000</pMVAST><vBCST>1400.00</vBCST>"
                           "<pICMSST>18.0000</pICMSST><vICMSST>72.00</vICMSST><vBCFCPST>1400.00</vBCFCPST><pFCPST>2.0000"
                           "</pFCPST><vFCPST>28.00</vFCPST></ICMS10>",
                           "", "",
                           [&](teste::TTotaisFornecedor& t) {
                               proprio(t);
                               t.vBCST = "1400.00";
                               t.vST = "72.00";
                               t.vFCPST = "28.00";
                           },
                           totaisPerfis[0]));
    // An industry's IPI.
    casos.push_back(perfil("indústria com IPI", 18207, "1000.00", icmsMil,
                           "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>1000.00</vBC><pIPI>10.0000</pIPI><vIPI>100.00"
                           "</vIPI></IPITrib></IPI>",
                           "",
                           [&](teste::TTotaisFornecedor& t) {
                               proprio(t);
                               t.vIPI = "100.00";
                           },
                           totaisPerfis[1]));
    // An importer's goods on the company's account: its import
    // declaration and the import tax, which the total takes.
    casos.push_back(perfil("importador com DI e II", 18208, "1000.00", icmsMil,
                           "<II><vBC>1000.00</vBC><vDespAdu>0.00</vDespAdu><vII>120.00</vII><vIOF>0.00</vIOF></II>",
                           "<DI><nDI>2612345678</nDI><dDI>" + teste::DiaDoLeiaute(-20) + "</dDI><xLocDesemb>SANTOS"
                           "</xLocDesemb><UFDesemb>SP</UFDesemb><dDesemb>" + teste::DiaDoLeiaute(-15) + "</dDesemb>"
                           "<tpViaTransp>1</tpViaTransp><vAFRMM>25.00</vAFRMM><tpIntermedio>2</tpIntermedio><CNPJ>"
                           "11222333000181</CNPJ><UFTerceiro>SP</UFTerceiro><cExportador>EXP-0042</cExportador><adi>"
                           "<nAdicao>1</nAdicao><nSeqAdic>1</nSeqAdic><cFabricante>FAB-7</cFabricante></adi></DI>",
                           [&](teste::TTotaisFornecedor& t) {
                               proprio(t);
                               t.vII = "120.00";
                           },
                           totaisPerfis[2]));
    // A pharmacy's supplier: the medicine's batch and its registration.
    casos.push_back(perfil("farmácia com med e rastro", 18209, "1000.00", "<ICMS60><orig>0</orig><CST>60</CST></ICMS60>",
                           "",
                           "<rastro><nLote>L2026-118</nLote><qLote>40.000</qLote><dFab>" + teste::DiaDoLeiaute(-200) +
                               "</dFab><dVal>" + teste::DiaDoLeiaute(500) + "</dVal></rastro><med><cProdANVISA>"
                               "1234567890123</cProdANVISA><vPMC>38.90</vPMC></med>",
                           [](teste::TTotaisFornecedor&) {}, totaisPerfis[3]));
    casos.back().nota.itens[0].NCM = "30049099";
    // A branch's note signed by its head office's e-CNPJ.
    casos.push_back(perfil("filial assinada pela matriz", 18210, "1000.00", icmsMil, "", "", proprio, totaisPerfis[4]));
    casos.back().nota.cnpj = "12345678000276";
    for (size_t k = 0; k < 5; ++k) {
        TCasoDeNota& c = casos[casos.size() - 5 + k];
        c.total = c.parcelas = totaisPerfis[k].c_str();
        c.unitarios = "1000.0000";
    }
    {
        // Relieved ICMS (CST 20) that the note does not deduct from vNF.
        TCasoDeNota c;
        c.nome = "ICMS desonerado não deduzido";
        teste::TNotaFornecedor& n = c.nota;
        n.numero = 18205;
        teste::TItemFornecedor i;
        i.vUnCom = i.vProd = "1020.00";
        i.icms = "<ICMS20><orig>0</orig><CST>20</CST><modBC>3</modBC><pRedBC>50.0000</pRedBC><vBC>510.00</vBC>"
                 "<pICMS>18.0000</pICMS><vICMS>91.80</vICMS><vICMSDeson>91.80</vICMSDeson><motDesICMS>9</motDesICMS>"
                 "<indDeduzDeson>0</indDeduzDeson></ICMS20>";
        n.itens = {i};
        teste::TTotaisFornecedor t;
        t.vBC = "510.00";
        t.vICMS = t.vICMSDeson = "91.80";
        t.vProd = t.vNF = "1020.00";
        n.icmsTot = t.Texto();
        n.cobr = "<cobr><fat><nFat>18205</nFat><vOrig>1020.00</vOrig><vDesc>0.00</vDesc><vLiq>1020.00</vLiq></fat>" +
                 Dup("001", 28, "1020.00") + "</cobr>";
        n.detPag = "<detPag><indPag>1</indPag><tPag>15</tPag><vPag>1020.00</vPag></detPag>";
        c.certificado = fornecedor;
        c.total = "1020.00";
        c.parcelas = "1020.00";
        c.unitarios = "1020.0000";
        c.desoneracao = "N";
        casos.push_back(c);
    }
    // Relieved ICMS (CST 20, 112,20) without indDeduzDeson, as the layout
    // allows: the note's vNF says whether it was deducted (1.020,00, the
    // products', keeps it; 907,80 deducts it), its duplicates the same.
    for (const bool deduzido : {false, true}) {
        TCasoDeNota c;
        c.nome = deduzido ? "ICMS desonerado deduzido sem indicador" : "ICMS desonerado não deduzido sem indicador";
        teste::TNotaFornecedor& n = c.nota;
        n.numero = deduzido ? 18212 : 18211;
        teste::TItemFornecedor i;
        i.vUnCom = i.vProd = "1020.00";
        i.icms = "<ICMS20><orig>0</orig><CST>20</CST><modBC>3</modBC><pRedBC>38.8889</pRedBC><vBC>623.33</vBC>"
                 "<pICMS>18.0000</pICMS><vICMS>112.20</vICMS><vICMSDeson>112.20</vICMSDeson><motDesICMS>9</motDesICMS>"
                 "</ICMS20>";
        n.itens = {i};
        teste::TTotaisFornecedor t;
        t.vBC = "623.33";
        t.vICMS = t.vICMSDeson = "112.20";
        t.vProd = "1020.00";
        const char* total = deduzido ? "907.80" : "1020.00";
        t.vNF = total;
        n.icmsTot = t.Texto();
        n.cobr = "<cobr><fat><nFat>" + std::to_string(n.numero) + "</nFat><vOrig>" + total + "</vOrig><vDesc>0.00"
                 "</vDesc><vLiq>" + total + "</vLiq></fat>" + Dup("001", 28, total) + "</cobr>";
        n.detPag = std::string("<detPag><indPag>1</indPag><tPag>15</tPag><vPag>") + total + "</vPag></detPag>";
        c.certificado = fornecedor;
        c.total = c.parcelas = total;
        c.unitarios = "1020.0000";
        c.desoneracao = deduzido ? "S" : "N";
        casos.push_back(c);
    }
    return casos;
}

}  // namespace

// Sound notes the authority authorised, written from the layout by their
// suppliers: a producer's by its CPF signed by its e-CPF, duplicates with
// interest, a part paid in cash, an invoice discount, a wholesaler's ST and
// FCP-ST, an industry's IPI, an importer's DI with its import tax, a
// pharmacy supplier's medicine and batch, a branch's note signed by its head
// office, relieved ICMS the total keeps (every CST and CSOSN, fuel, freight,
// insurance, discounts and other expenses per item are the population's
// below); each imported through the entry's calls, its new supplier
// registered in the people window, completed where the import says, saved,
// and read back as the note says it.
TEST_F(ImportacaoNFe, TheSuppliersSoundNotesAreSavedAsTheySay) {
    const bool xmllint = Executa("command -v xmllint") == 0;
    EXPECT_TRUE(xmllint) << "xmllint ausente (pacote libxml2-utils)";
    for (const TCasoDeNota& c : CasosDeNotas()) {
        SCOPED_TRACE(c.nome);
        const std::string proc = teste::NotaDoFornecedor(c.nota, *c.certificado());
        const std::string arquivo = Gravar(std::string("nota-") + std::to_string(c.nota.numero) + ".xml", proc);
        if (xmllint) {
            EXPECT_EQ(Executa("xmllint --noout --schema '" + std::string(QUARV_DATA_DIR) +
                              "/schemas/nfe/PL_010b_V1.30/procNFe_v4.00.xsd' '" + arquivo + "'"),
                      0);
        }
        const std::string& d14 = c.nota.cnpj;
        const std::string documento = !c.nota.cpf.empty() ? "123.456.789-09"
                                                          : d14.substr(0, 2) + "." + d14.substr(2, 3) + "." +
                                                                d14.substr(5, 3) + "/" + d14.substr(8, 4) + "-" +
                                                                d14.substr(12);
        const bool novo = Texto("select count(*) from PESSOAS where CPF_CNPJ = '" + documento + "'") == "0";
        dm->Novo();
        dialogs->ExpectMessage("Confirma a importação da NFe?", ui::mrYes);
        if (novo)
            dialogs->ExpectMessage("Emitente da nota fiscal (" + documento + " - " + c.nota.xNome + ") não está cadastrado",
                               ui::mrYes)
                .ExpectModal("FormContatos",
                             [](ui::TCustomForm& f) { static_cast<TFormContatos&>(f).BtGravar->Click(); });
        if (c.aviso) dialogs->ExpectMessage(c.aviso, ui::mrOk);
        try {
            dm->ImportarXMLNFe(arquivo, true);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            dialogs->Clear();
            dm->Desistir();
            continue;
        }
        EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
        // The user links each item to its product, and completes the
        // instalments with the part paid in cash.
        for (dm->TabelaDetalhe.First(); !dm->TabelaDetalhe.Eof(); dm->TabelaDetalhe.Next()) {
            dm->TabelaDetalhe.Edit();
            I("PRODUTO").SetAsString("X2");
            dm->TabelaDetalhe.Post();
        }
        if (c.completar > Currency()) {
            dm->NovaParcela();
            dm->dstParcelamento.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(1);
            dm->dstParcelamento.FieldByName("VALOR")->SetAsCurrency(c.completar);
            dm->dstParcelamento.Post();
        }
        bool gravada = false;
        try {
            gravada = dm->Gravar();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        if (!gravada) {
            ADD_FAILURE() << "not saved: " << (dialogs->Shown().empty() ? "" : dialogs->Shown().back().Text);
            dialogs->Clear();
            dm->Desistir();
            continue;
        }
        const std::string numero = T("NUMPEDIDO").AsString();
        EXPECT_EQ(Texto("select P.CPF_CNPJ || '|' || C.SERIE || '|' || C.NOTAFISCAL || '|' || C.CHAVE_DFE || '|' || "
                        "cast(C.TOTAL_NOTA as numeric(18,2)) || '|' || C.AD_DESON_ICMS_TNOTA from COMPRAS C join "
                        "PESSOAS P on P.CODIGO = C.FORNECEDOR where C.NUMPEDIDO = " + numero),
                  documento + "|" + std::to_string(c.nota.serie) + "|" + std::to_string(c.nota.numero) + "|" +
                      teste::ChaveFornecedor(c.nota) + "|" + c.total + "|" + c.desoneracao);
        EXPECT_EQ(Texto("select list(cast(VALOR as numeric(18,2)), '|') from (select VALOR from PCCOMPRA where "
                        "NUMPEDIDO = " + numero + " order by PARCELA)"),
                  c.parcelas);
        EXPECT_EQ(Texto("select list(VALORUNIT, '|') from (select VALORUNIT from ITCOMPRA where NUMPEDIDO = " + numero +
                        " order by ITEM)"),
                  c.unitarios);
        // And every item and instalment as a reading of the note apart says.
        std::string parcelas;
        const xml::TXmlDocument lida = xml::TXmlDocument::Parse(proc);
        for (const xml::TXmlNode& d : lida.Root().FindAll("dup")) parcelas += QuatroCasas(d.ChildText("vDup")) + "|";
        if (c.completar > Currency()) parcelas += QuatroCasas(Centavos(c.completar.Raw() / 100)) + "|";
        ConferirEntrada(proc, documento, parcelas);
    }
}

// A supplier's item under ST (CST 10, CFOP 6401, its own ICMS 88,20 and the
// ST 118,16 withheld) enters as the note gives it, CST 060 and the CFOP of
// goods under ST, with no ICMS credit, whether the ICMS credit setting is on
// or off (its default).
TEST_F(ImportacaoNFe, AnItemUnderSTEntersAsCST60WhateverTheCreditSetting) {
    for (const char* credito : {"0", "1"}) {
        SCOPED_TRACE(std::string("impostos.usar_credito_icms ") + credito);
        Executar(*bd, {std::string("update CONFIGURACAO set VALOR = '") + credito +
                       "' where NOME = 'impostos.usar_credito_icms'"});
        teste::TNotaFornecedor n;
        n.numero = 18401 + (credito[0] - '0');
        teste::TItemFornecedor i;
        i.CFOP = "6401";
        i.vUnCom = i.vProd = "490.00";
        i.icms = "<ICMS10><orig>0</orig><CST>10</CST><modBC>3</modBC><vBC>490.00</vBC><pICMS>18.0000</pICMS>"
                 "<vICMS>88.20</vICMS><modBCST>4</modBCST><pMVAST>37.0000</pMVAST><vBCST>671.30</vBCST>"
                 "<pICMSST>30.7500</pICMSST><vICMSST>118.16</vICMSST></ICMS10>";
        n.itens = {i};
        teste::TTotaisFornecedor t;
        t.vBC = t.vProd = "490.00";
        t.vICMS = "88.20";
        t.vBCST = "671.30";
        t.vST = "118.16";
        t.vNF = "608.16";
        n.icmsTot = t.Texto();
        n.detPag = "<detPag><indPag>0</indPag><tPag>01</tPag><vPag>608.16</vPag></detPag>";
        const std::string arquivo = Gravar("st-" + std::to_string(n.numero) + ".xml",
                                           teste::NotaDoFornecedor(n, teste::CertificadoFornecedor()));
        const bool novo = Texto("select count(*) from PESSOAS where CPF_CNPJ = '12.345.678/0001-95'") == "0";
        dm->Novo();
        dialogs->ExpectMessage("Confirma a importação da NFe?", ui::mrYes);
        if (novo)
            dialogs->ExpectMessage("Emitente da nota fiscal (12.345.678/0001-95 - EMPRESA TESTE LTDA) não está cadastrado",
                                   ui::mrYes)
                .ExpectModal("FormContatos",
                             [](ui::TCustomForm& f) { static_cast<TFormContatos&>(f).BtGravar->Click(); });
        dm->ImportarXMLNFe(arquivo, true);
        ASSERT_EQ(dm->TabelaDetalhe.RecordCount(), 1);
        // The user links the item to its product, as the window asks.
        dm->TabelaDetalhe.First();
        dm->TabelaDetalhe.Edit();
        I("PRODUTO").SetAsString("X2");
        dm->TabelaDetalhe.Post();
        EXPECT_EQ(I("CST_ICMS").AsString(), "060");
        EXPECT_EQ(I("CFOP").AsInteger(), 2403);
        EXPECT_TRUE(I("ICMS").IsNull() || I("ICMS").AsCurrency().IsZero()) << I("ICMS").AsString();
        EXPECT_EQ(I("VALOR_ICMS_ST").AsCurrency(), Currency::FromDouble(118.16));
        dialogs->Clear();
        dm->Desistir();
    }
}

namespace {

int64_t Parte(int64_t base, int64_t milesimos) { return (base * milesimos + 500) / 1000; }

// One item of a supplier of the population: its CST or CSOSN's group with
// the values it carries, chosen by `sorte`.
struct TItemSorteado {
    teste::TItemFornecedor item;
    int64_t vBC = 0, vICMS = 0, vBCST = 0, vST = 0;
    // Fuel's single-phase ICMS: quantities in ten-thousandths, values in cents.
    int64_t qMono = 0, vMono = 0, qReten = 0, vReten = 0, qRet = 0, vRet = 0;
};

TItemSorteado ItemSorteado(std::mt19937& sorte, const std::string& cst, bool simples) {
    TItemSorteado r;
    teste::TItemFornecedor& i = r.item;
    std::uniform_int_distribution<int64_t> quantidade(1, 99999), unitario(100000000, 99999999999999LL);
    int64_t q = quantidade(sorte);
    const int64_t v = unitario(sorte);   // 4 and 10 decimals
    const int64_t vProd = static_cast<int64_t>((static_cast<__int128>(q) * v + 500000000000LL) / 1000000000000LL);
    char t[40];
    std::snprintf(t, sizeof t, "%lld.%04lld", static_cast<long long>(q / 10000), static_cast<long long>(q % 10000));
    i.qCom = t;
    std::snprintf(t, sizeof t, "%lld.%010lld", static_cast<long long>(v / 10000000000LL),
                  static_cast<long long>(v % 10000000000LL));
    i.vUnCom = t;
    i.vProd = Centavos(vProd);
    i.cProd = "S" + cst;
    const std::string orig = "<orig>0</orig>";
    const auto grupoST = [&] {
        r.vBCST = Parte(vProd, 1400);
        r.vST = Parte(r.vBCST, 180) - Parte(vProd, 180);
        return std::string("<modBCST>4</modBCST><pMVAST>40.0000</pMVAST><vBCST>") + Centavos(r.vBCST) +
               "</vBCST><pICMSST>18.0000</pICMSST><vICMSST>" + Centavos(r.vST) + "</vICMSST>";
    };
    const auto proprio = [&] {
        r.vBC = vProd;
        r.vICMS = Parte(vProd, 180);
        return std::string("<modBC>3</modBC><vBC>") + Centavos(r.vBC) + "</vBC><pICMS>18.0000</pICMS><vICMS>" +
               Centavos(r.vICMS) + "</vICMS>";
    };
    if (simples) {
        const std::string cs = "<CSOSN>" + cst + "</CSOSN>";
        const std::string credito = "<pCredSN>2.5000</pCredSN><vCredICMSSN>" + Centavos(Parte(vProd, 25)) + "</vCredICMSSN>";
        if (cst == "101") i.icms = "<ICMSSN101>" + orig + cs + credito + "</ICMSSN101>";
        else if (cst == "102" || cst == "103" || cst == "300" || cst == "400") i.icms = "<ICMSSN102>" + orig + cs + "</ICMSSN102>";
        else if (cst == "201") i.icms = "<ICMSSN201>" + orig + cs + grupoST() + credito + "</ICMSSN201>";
        else if (cst == "202" || cst == "203") i.icms = "<ICMSSN202>" + orig + cs + grupoST() + "</ICMSSN202>";
        else if (cst == "500") i.icms = "<ICMSSN500>" + orig + cs + "</ICMSSN500>";
        else i.icms = "<ICMSSN900>" + orig + cs + "</ICMSSN900>";
        i.pis = "<PISOutr><CST>99</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISOutr>";
        i.cofins = "<COFINSOutr><CST>99</CST><vBC>0.00</vBC><pCOFINS>0.0000</pCOFINS><vCOFINS>0.00</vCOFINS></COFINSOutr>";
        return r;
    }
    const std::string c = "<CST>" + cst + "</CST>";
    if (cst == "00") i.icms = "<ICMS00>" + orig + c + proprio() + "</ICMS00>";
    else if (cst == "10") {
        const std::string p = proprio();
        i.icms = "<ICMS10>" + orig + c + p + grupoST() + "</ICMS10>";
    } else if (cst == "20") {
        r.vBC = Parte(vProd, 500);
        r.vICMS = Parte(r.vBC, 180);
        i.icms = "<ICMS20>" + orig + c + "<modBC>3</modBC><pRedBC>50.0000</pRedBC><vBC>" + Centavos(r.vBC) +
                 "</vBC><pICMS>18.0000</pICMS><vICMS>" + Centavos(r.vICMS) + "</vICMS></ICMS20>";
    } else if (cst == "30") {
        r.vBCST = Parte(vProd, 1400);
        r.vST = Parte(r.vBCST, 180);
        i.icms = "<ICMS30>" + orig + c + "<modBCST>4</modBCST><pMVAST>40.0000</pMVAST><vBCST>" + Centavos(r.vBCST) +
                 "</vBCST><pICMSST>18.0000</pICMSST><vICMSST>" + Centavos(r.vST) + "</vICMSST></ICMS30>";
    } else if (cst == "40" || cst == "41" || cst == "50") i.icms = "<ICMS40>" + orig + c + "</ICMS40>";
    else if (cst == "51") i.icms = "<ICMS51>" + orig + c + "</ICMS51>";
    else if (cst == "60") i.icms = "<ICMS60>" + orig + c + "</ICMS60>";
    else if (cst == "70") {
        r.vBC = Parte(vProd, 800);
        r.vICMS = Parte(r.vBC, 180);
        const std::string p = "<modBC>3</modBC><pRedBC>20.0000</pRedBC><vBC>" + Centavos(r.vBC) +
                              "</vBC><pICMS>18.0000</pICMS><vICMS>" + Centavos(r.vICMS) + "</vICMS>";
        r.vBCST = Parte(vProd, 1400);
        r.vST = Parte(r.vBCST, 180) - r.vICMS;
        i.icms = "<ICMS70>" + orig + c + p + "<modBCST>4</modBCST><pMVAST>40.0000</pMVAST><vBCST>" + Centavos(r.vBCST) +
                 "</vBCST><pICMSST>18.0000</pICMSST><vICMSST>" + Centavos(r.vST) + "</vICMSST></ICMS70>";
    } else if (cst == "02" || cst == "15" || cst == "53" || cst == "61") {
        // Fuel, by the litre (to the hundredth, as the totals' quantity
        // of the single-phase ICMS is written), its ICMS ad rem (R$ 1,2200
        // a litre).
        q -= q % 100;
        if (q == 0) q = 100;
        i.qCom = [&] {
            char l[40];
            std::snprintf(l, sizeof l, "%lld.%04lld", static_cast<long long>(q / 10000), static_cast<long long>(q % 10000));
            return std::string(l);
        }();
        i.vProd = Centavos(static_cast<int64_t>((static_cast<__int128>(q) * v + 500000000000LL) / 1000000000000LL));
        i.uCom = "L";
        i.NCM = "27101259";
        i.CFOP = "5656";
        i.especifico = "<comb><cProdANP>320102001</cProdANP><descANP>GASOLINA C COMUM</descANP><UFCons>SP</UFCons></comb>";
        const std::string qt = i.qCom, valor = Centavos(Parte(q, 122) / 10);
        const int64_t imposto = Parte(q, 122) / 10;
        if (cst == "02") {
            r.qMono = q;
            r.vMono = imposto;
            i.icms = "<ICMS02>" + orig + c + "<qBCMono>" + qt + "</qBCMono><adRemICMS>1.2200</adRemICMS><vICMSMono>" +
                     valor + "</vICMSMono></ICMS02>";
        } else if (cst == "15") {
            r.qMono = r.qReten = q;
            r.vMono = r.vReten = imposto;
            i.icms = "<ICMS15>" + orig + c + "<qBCMono>" + qt + "</qBCMono><adRemICMS>1.2200</adRemICMS><vICMSMono>" +
                     valor + "</vICMSMono><qBCMonoReten>" + qt +
                     "</qBCMonoReten><adRemICMSReten>1.2200</adRemICMSReten><vICMSMonoReten>" + valor +
                     "</vICMSMonoReten></ICMS15>";
        } else if (cst == "53") {
            i.icms = "<ICMS53>" + orig + c + "</ICMS53>";
        } else {
            r.qRet = q;
            r.vRet = imposto;
            i.icms = "<ICMS61>" + orig + c + "<qBCMonoRet>" + qt + "</qBCMonoRet><adRemICMSRet>1.2200</adRemICMSRet>"
                     "<vICMSMonoRet>" + valor + "</vICMSMonoRet></ICMS61>";
        }
    } else i.icms = "<ICMS90>" + orig + c + "</ICMS90>";
    return r;
}

}  // namespace

// A population of suppliers' notes, each choice taken apart per note (the
// issuer by its CNPJ in the normal regime or the Simples, or a producer by
// its CPF with its e-CPF; one to three items of every CST and CSOSN these
// groups carry, fractional quantities at unit values of ten places; an
// invoice as charged, with interest, with a discount, or duplicates beside
// a part paid in cash): each imported and saved, and what is stored read
// against the note's own text by a reading of its XML apart from the
// program's.
TEST_F(ImportacaoNFe, APopulationOfSuppliersNotesIsSavedAsEachNoteSays) {
    std::mt19937 sorte(182);
    const std::vector<std::string> csts = {"00", "02", "10", "15", "20", "30", "40", "41",
                                           "50", "51", "53", "60", "61", "70", "90"};
    const std::vector<std::string> csosns = {"101", "102", "103", "201", "202", "203", "300", "400", "500", "900"};
    std::set<std::string> vistos;
    for (int n = 0; n < 30; ++n) {
        SCOPED_TRACE("nota " + std::to_string(n));
        teste::TNotaFornecedor nota;
        nota.numero = 18300 + n;
        const int emitente = std::uniform_int_distribution<int>(0, 2)(sorte);
        const bool simples = emitente == 1;
        vistos.insert(emitente == 0 ? "emitente CNPJ normal" : emitente == 1 ? "emitente CNPJ Simples" : "emitente CPF com e-CPF");
        if (emitente == 2) {
            nota.serie = 920;
            nota.cnpj.clear();
            nota.cpf = "12345678909";
            nota.xNome = "JOSE DA SILVA";
        }
        nota.crt = simples ? 1 : 3;
        // Every CST and CSOSN once before they are drawn at random.
        const std::vector<std::string>& lista = simples ? csosns : csts;
        int64_t vProd = 0, vBC = 0, vICMS = 0, vBCST = 0, vST = 0;
        int64_t qMono = 0, vMono = 0, qReten = 0, vReten = 0, qRet = 0, vRet = 0;
        int64_t vFrete = 0, vSeg = 0, vDesc = 0, vOutro = 0, vPIS = 0, vCOFINS = 0;
        const int quantos = std::uniform_int_distribution<int>(1, 3)(sorte);
        for (int k = 0; k < quantos; ++k) {
            std::string cst;
            for (const std::string& c : lista)
                if (!vistos.count((simples ? "CSOSN " : "CST ") + c)) {
                    cst = c;
                    break;
                }
            if (cst.empty()) cst = lista[std::uniform_int_distribution<size_t>(0, lista.size() - 1)(sorte)];
            vistos.insert((simples ? "CSOSN " : "CST ") + cst);
            TItemSorteado s = ItemSorteado(sorte, cst, simples);
            s.item.cProd += "-" + std::to_string(k);
            const std::string& t = s.item.vProd;
            const int64_t deste = std::stoll(t.substr(0, t.find('.'))) * 100 + std::stoll(t.substr(t.find('.') + 1));
            vProd += deste;
            // Freight, insurance, discount and other expenses of the item,
            // each or none, apart.
            const int64_t valores[] = {Parte(deste, 30), Parte(deste, 5), Parte(deste, 50), Parte(deste, 12)};
            const char* nomes[] = {"vFrete", "vSeg", "vDesc", "vOutro"};
            int64_t* somas[] = {&vFrete, &vSeg, &vDesc, &vOutro};
            for (int k2 = 0; k2 < 4; ++k2)
                if (std::uniform_int_distribution<int>(0, 2)(sorte) == 0 && valores[k2] > 0) {
                    s.item.valores += std::string("<") + nomes[k2] + ">" + Centavos(valores[k2]) + "</" + nomes[k2] + ">";
                    *somas[k2] += valores[k2];
                    vistos.insert(nomes[k2]);
                }
            // PIS and COFINS of a supplier of the normal regime, on the item.
            if (!simples && std::uniform_int_distribution<int>(0, 1)(sorte) == 0) {
                const int64_t pis = (deste * 165 + 5000) / 10000, cofins = (deste * 760 + 5000) / 10000;
                s.item.pis = "<PISAliq><CST>01</CST><vBC>" + t + "</vBC><pPIS>1.6500</pPIS><vPIS>" +
                             Centavos(pis) + "</vPIS></PISAliq>";
                s.item.cofins = "<COFINSAliq><CST>01</CST><vBC>" + t + "</vBC><pCOFINS>7.6000</pCOFINS><vCOFINS>" +
                                Centavos(cofins) + "</vCOFINS></COFINSAliq>";
                vPIS += pis;
                vCOFINS += cofins;
                vistos.insert("PIS e COFINS");
            }
            vBC += s.vBC;
            vICMS += s.vICMS;
            vBCST += s.vBCST;
            vST += s.vST;
            qMono += s.qMono;
            vMono += s.vMono;
            qReten += s.qReten;
            vReten += s.vReten;
            qRet += s.qRet;
            vRet += s.vRet;
            nota.itens.push_back(s.item);
        }
        const int64_t vNF = vProd + vST + vReten + vFrete + vSeg + vOutro - vDesc;
        teste::TTotaisFornecedor t;
        const auto litros = [](int64_t q) {
            char l[40];
            std::snprintf(l, sizeof l, "%lld.%02lld", static_cast<long long>(q / 10000),
                          static_cast<long long>(q % 10000 / 100));
            return std::string(l);
        };
        if (qMono + qRet > 0)
            t.monofasico = "<qBCMono>" + litros(qMono) + "</qBCMono><vICMSMono>" + Centavos(vMono) +
                           "</vICMSMono><qBCMonoReten>" + litros(qReten) + "</qBCMonoReten><vICMSMonoReten>" +
                           Centavos(vReten) + "</vICMSMonoReten><qBCMonoRet>" + litros(qRet) + "</qBCMonoRet><vICMSMonoRet>" +
                           Centavos(vRet) + "</vICMSMonoRet>";
        t.vBC = Centavos(vBC);
        t.vICMS = Centavos(vICMS);
        t.vBCST = Centavos(vBCST);
        t.vST = Centavos(vST);
        t.vProd = Centavos(vProd);
        t.vFrete = Centavos(vFrete);
        t.vSeg = Centavos(vSeg);
        t.vDesc = Centavos(vDesc);
        t.vOutro = Centavos(vOutro);
        t.vPIS = Centavos(vPIS);
        t.vCOFINS = Centavos(vCOFINS);
        t.vNF = Centavos(vNF);
        nota.icmsTot = t.Texto();
        const int cobranca = std::uniform_int_distribution<int>(0, 3)(sorte);
        vistos.insert("cobrança " + std::to_string(cobranca));
        int64_t liquido = vNF, duplicatas = vNF, vista = 0;
        std::string fat;
        if (cobranca == 1) duplicatas = vNF + Parte(vNF, 20);   // interest
        if (cobranca == 2) liquido = duplicatas = vNF - Parte(vNF, 10);   // a discount
        if (cobranca == 3) {
            vista = Parte(vNF, 300);
            duplicatas = vNF - vista;
        } else {
            fat = "<fat><nFat>" + std::to_string(nota.numero) + "</nFat><vOrig>" + Centavos(vNF) + "</vOrig><vDesc>" +
                  Centavos(vNF - liquido) + "</vDesc><vLiq>" + Centavos(liquido) + "</vLiq></fat>";
        }
        const int64_t primeira = duplicatas / 2, segunda = duplicatas - primeira;
        nota.cobr = "<cobr>" + fat + Dup("001", 28, Centavos(primeira).c_str()) + Dup("002", 58, Centavos(segunda).c_str()) +
                    "</cobr>";
        nota.detPag = (vista ? "<detPag><indPag>0</indPag><tPag>01</tPag><vPag>" + Centavos(vista) + "</vPag></detPag>"
                             : std::string()) +
                      [&] {
                          // The form the rest is paid by: a bill, a deposit, a transfer, the
                          // shop's credit or another one named.
                          static const char* formas[] = {"15", "16", "18", "05", "99"};
                          const std::string tPag = formas[std::uniform_int_distribution<int>(0, 4)(sorte)];
                          vistos.insert("tPag " + tPag);
                          return "<detPag><indPag>1</indPag><tPag>" + tPag + "</tPag>" +
                                 (tPag == "99" ? "<xPag>CHEQUE PRE-DATADO</xPag>" : "") + "<vPag>" +
                                 Centavos(vNF - vista) + "</vPag></detPag>";
                      }();
        const xml::teste::TCertificadoTeste& cert =
            nota.cpf.empty() ? teste::CertificadoFornecedor() : CertificadoProdutor();
        const std::string proc = teste::NotaDoFornecedor(nota, cert);
        const std::string arquivo = Gravar("populacao-" + std::to_string(n) + ".xml", proc);
        EXPECT_EQ(Executa("xmllint --noout --schema '" + std::string(QUARV_DATA_DIR) +
                          "/schemas/nfe/PL_010b_V1.30/procNFe_v4.00.xsd' '" + arquivo + "'"),
                  0);

        const std::string documento = nota.cpf.empty() ? "12.345.678/0001-95" : "123.456.789-09";
        dm->Novo();
        dialogs->ExpectMessage("Confirma a importação da NFe?", ui::mrYes);
        if (Texto("select count(*) from PESSOAS where CPF_CNPJ = '" + documento + "'") == "0")
            dialogs->ExpectMessage("não está cadastrado", ui::mrYes)
                .ExpectModal("FormContatos",
                             [](ui::TCustomForm& f) { static_cast<TFormContatos&>(f).BtGravar->Click(); });
        if (vista) dialogs->ExpectMessage("informe no parcelamento", ui::mrOk);
        try {
            dm->ImportarXMLNFe(arquivo, true);
            for (dm->TabelaDetalhe.First(); !dm->TabelaDetalhe.Eof(); dm->TabelaDetalhe.Next()) {
                dm->TabelaDetalhe.Edit();
                I("PRODUTO").SetAsString("X2");
                // A fuel's litre against the product's unit: the user gives
                // the factor.
                if (I("FATOR_CONVERSAO").AsFloat() == 0) I("FATOR_CONVERSAO").SetAsFloat(1);
                dm->TabelaDetalhe.Post();
            }
            if (vista) {
                dm->NovaParcela();
                dm->dstParcelamento.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(1);
                dm->dstParcelamento.FieldByName("VALOR")->SetAsCurrency(Currency::FromRaw(vista * 100));
                dm->dstParcelamento.Post();
            }
            ASSERT_TRUE(dm->Gravar()) << (dialogs->Shown().empty() ? "" : dialogs->Shown().back().Text);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            dialogs->Clear();
            dm->Desistir();
            continue;
        }
        std::string parcelas;
        const xml::TXmlDocument doc = xml::TXmlDocument::Parse(proc);
        for (const xml::TXmlNode& d : doc.Root().FindAll("dup"))
            parcelas += QuatroCasas(d.ChildText("vDup")) + "|";
        if (vista) parcelas += QuatroCasas(Centavos(vista)) + "|";
        ConferirEntrada(proc, documento, parcelas);
    }
    std::string cobertura;
    for (const std::string& v : vistos) cobertura += v + "; ";
    std::cout << "Cobertura da população: " << cobertura << "\n";
    for (const std::string& c : csts) EXPECT_TRUE(vistos.count("CST " + c)) << c;
    for (const std::string& c : csosns) EXPECT_TRUE(vistos.count("CSOSN " + c)) << c;
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(vistos.count("cobrança " + std::to_string(c))) << c;
    for (const char* e : {"emitente CNPJ normal", "emitente CNPJ Simples", "emitente CPF com e-CPF", "vFrete", "vSeg",
                          "vDesc", "vOutro", "PIS e COFINS", "tPag 15", "tPag 16", "tPag 18", "tPag 05", "tPag 99"})
        EXPECT_TRUE(vistos.count(e)) << e;
}
