// Ten suppliers' NF-e of the shapes a shop receives, each signed by a
// certificate of its supplier, imported through the purchase window and
// saved as a clerk does on a new database; then the month's Sintegra and
// SPED Fiscal generated from the menu, and their records of each entry read
// from the files and checked against the XMLs (the files' checkers read the
// files alone).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "business/declarations/ExportarDados.h"
#include "business/declarations/ArquivosFiscaisDialog.h"
#include "business/declarations/MesFiscalTeste.h"
#include "business/declarations/SPEDFiscal0000Frame.h"
#include "business/declarations/Sintegra10Frame.h"
#include "business/declarations/DadosSPED.h"
#include "business/invoices/NotaFiscalDados.h"
#include "business/invoices/NotasTeste.h"
#include "business/purchases/DMSintegraR50.h"
#include "business/purchases/DadosCompras.h"
#include "business/purchases/NFeComprasTeste.h"
#include "business/purchases/ServicosCompras.h"
#include "business/purchases/UnitCompras.h"
#include "registers/EdicaoSintegraR50.h"
#include "common/BaseTesteParametros.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/nfe/testing/NFeTeste.h"
#include "framework/CadastroTeste.h"
#include "framework/ModeloDFFrame.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/EditButtons.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/Spin.h"
#include "platform/ui/UiTest.h"
#include "platform/xml/Xml.h"
#include "registers/CidadesDados.h"
#include "registers/ContatosDados.h"
#include "registers/ContatosForm.h"
#include "registers/ServicosPessoas.h"
#include "schema/Esquema.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;
using rtl::Currency;

namespace {

Currency C(double v) { return Currency::FromDouble(v); }

// A supplier: its CNPJ, name, state registration and city.
struct TFornecedor {
    const char* CNPJ;
    const char* Nome;
    const char* IE;
    const char* UF;
    int cMun;
    const char* xMun;
    long Serial;   // of its certificate
};

const TFornecedor fornecedores[] = {
    {"33000167000101", "DISTRIBUIDORA CANDANGA LTDA", "0750000001180", "DF", 5300108, "Brasília", 301},
    {"44000278000134", "ATACADO PLANALTO LTDA", "0750000002152", "DF", 5300108, "Brasília", 302},
    {"55000389000167", "MERCEARIA DO CERRADO ME", "0750000003124", "DF", 5300108, "Brasília", 303},
    {"66000490000134", "BEBIDAS DO LAGO LTDA", "0750000004104", "DF", 5300108, "Brasília", 304},
    {"77000501000100", "INDUSTRIA DE FERRAGENS DF LTDA", "0750000005178", "DF", 5300108, "Brasília", 305},
    {"88000612000125", "PAULISTA COMERCIO DE TECIDOS LTDA", "110042490114", "SP", 3550308, "São Paulo", 306},
};

// The certificate of a supplier, by the test authority.
const xml::teste::TCertificadoTeste& Certificado(const TFornecedor& f) {
    static std::map<std::string, xml::teste::TCertificadoTeste> certificados;
    auto i = certificados.find(f.CNPJ);
    if (i != certificados.end()) return i->second;
    xml::teste::TOpcoesCertificadoTeste o;
    o.CommonName = std::string(f.Nome) + ":" + f.CNPJ;
    o.Organization = f.Nome;
    o.Emissor = &teste::AutoridadeFornecedor();
    o.DiasInicio = -30;
    o.DiasValidade = 800;
    o.Serial = f.Serial;
    return certificados.emplace(f.CNPJ, xml::teste::GerarCertificadoTeste(o)).first->second;
}

// A product the store sells, found in the NF-e by its barcode.
struct TProdutoLoja {
    const char* Codigo;
    const char* Descricao;
    const char* GTIN;
    const char* NCM;
};
const TProdutoLoja produtos[] = {
    {"E01", "ARROZ AGULHINHA 5KG", "7891000000014", "10063021"},
    {"E02", "FEIJAO CARIOCA 1KG", "7891000000021", "07133399"},
    {"E03", "OLEO DE SOJA 900ML", "7891000000038", "15079011"},
    {"E04", "REFRIGERANTE COLA 2L", "7891000000045", "22021000"},
    {"E05", "CERVEJA PILSEN LATA", "7891000000052", "22030000"},
    {"E06", "PARAFUSO SEXTAVADO", "7891000000069", "73181500"},
    {"E07", "CAFE TORRADO 500G", "7891000000076", "09012100"},
    {"E08", "ACUCAR CRISTAL 5KG", "7891000000083", "17019900"},
    {"E09", "TECIDO DE ALGODAO", "7891000000090", "52081200"},
    {"E10", "LEITE LONGA VIDA 1L", "7891000000106", "04012010"},
};

// An item of a product: quantity, unit and price; ICMS of the situation at
// the rate over the value (and the freight), PIS and COFINS not taxed.
TDetCollectionItem& Item(TNFe& nfe, const TProdutoLoja& p, double qtd, const char* unidade, double unitario,
                         TpcnCSTIcms cst = cst00, double aliquota = 18, TpcnCSOSNIcms csosn = csosn102) {
    TDetCollectionItem& d = teste::AdicionarItem(nfe, cst, csosn);
    TProd& pr = d.Prod;
    pr.cProd = std::string("F-") + p.Codigo;
    pr.xProd = p.Descricao;
    pr.cEAN = pr.cEANTrib = p.GTIN;
    pr.NCM = p.NCM;
    pr.CFOP = nfe.Ide.idDest == doInterestadual ? "6102" : "5102";
    pr.uCom = pr.uTrib = unidade;
    pr.qCom = pr.qTrib = C(qtd);
    pr.vUnCom = pr.vUnTrib = unitario;
    pr.vProd = C(qtd * unitario);
    TImposto& imp = d.Imposto;
    TICMS& icms = imp.ICMS;
    icms = TICMS();
    icms.orig = oeNacional;
    icms.CST = cst;
    icms.CSOSN = csosn;
    icms.modBC = dbiValorOperacao;
    if (nfe.Emit.CRT == crtRegimeNormal && (cst == cst00 || cst == cst10)) {
        icms.vBC = pr.vProd;
        icms.pICMS = C(aliquota);
        icms.vICMS = rtl::RoundCurrHalfUp(pr.vProd * C(aliquota / 100), 2);
    }
    imp.PIS = TPIS();
    imp.PIS.CST = pis07;
    imp.COFINS = TCOFINS();
    imp.COFINS.CST = cof07;
    imp.IPI = TIPI();
    imp.IPI.CST = ipi53;
    imp.IPI.cEnq = "999";
    imp.vTotTrib = Currency();
    return d;
}

// The item's ST by its added margin and rate (percentages): its base, and
// the ST at that rate less the item's own ICMS.
TICMS& ComST(TDetCollectionItem& i, double margem, double aliquota) {
    TICMS& icms = i.Imposto.ICMS;
    icms.modBCST = dbisMargemValorAgregado;
    icms.pMVAST = C(margem);
    icms.vBCST = rtl::RoundCurrHalfUp(i.Prod.vProd * C(1 + margem / 100), 2);
    icms.pICMSST = C(aliquota);
    icms.vICMSST = rtl::RoundCurrHalfUp(icms.vBCST * C(aliquota / 100), 2) - icms.vICMS;
    return icms;
}

// The totals of the items, the payment and the duplicates (n equal parts,
// the first due in 30 days).
void Fechar(TNFe& nfe, int duplicatas = 1) {
    TICMSTot& t = nfe.Total.ICMSTot;
    t = TICMSTot();
    for (const auto& d : nfe.Det) {
        const TICMS& i = d.Imposto.ICMS;
        t.vProd += d.Prod.vProd;
        t.vFrete += d.Prod.vFrete;
        t.vDesc += d.Prod.vDesc;
        t.vBC += i.vBC;
        t.vICMS += i.vICMS;
        t.vBCST += i.vBCST;
        t.vST += i.vICMSST;
        t.vFCPST += i.vFCPST;
        t.vIPI += d.Imposto.IPI.vIPI;
        t.vICMSDeson += i.vICMSDeson;
        // A relief the supplier deducts from the price leaves the total.
        if (i.indDeduzDeson == tieSim) t.vNF -= i.vICMSDeson;
    }
    t.vNF += t.vProd + t.vFrete - t.vDesc + t.vST + t.vFCPST + t.vIPI;
    nfe.Cobr.Fat.vOrig = nfe.Cobr.Fat.vLiq = t.vNF;
    nfe.Cobr.Dup.Clear();
    const std::vector<Currency> partes = DividirEmParcelas(t.vNF, duplicatas);
    for (int i = 0; i < duplicatas; ++i) {
        auto& d = nfe.Cobr.Dup.New();
        d.nDup = "00" + std::to_string(i + 1);
        d.dVenc = rtl::IncDay(rtl::Date(), 30 * (i + 1));
        d.vDup = partes[static_cast<size_t>(i)];
    }
    for (int i = 0; i < nfe.pag.Count(); ++i) nfe.pag[i].vPag = t.vNF;
}

// A note of the supplier to the new database's company (11.222.333/0001-81,
// in Brasília), issued today, without freight.
void Nota(TNFe& nfe, const TFornecedor& f, int numero) {
    teste::PreencherNFeBase(nfe);
    nfe.Ide.nNF = numero;
    nfe.Ide.cNF = 10000000 + numero;
    nfe.Ide.serie = 1;
    nfe.Ide.dEmi = rtl::Date() + rtl::EncodeTime(8, 0, 0, 0);
    nfe.Ide.dSaiEnt = rtl::Date() + rtl::EncodeTime(9, 0, 0, 0);
    nfe.Ide.cUF = std::string(f.UF) == "DF" ? 53 : 35;
    nfe.Ide.cMunFG = f.cMun;
    nfe.Ide.idDest = std::string(f.UF) == "DF" ? doInterna : doInterestadual;
    nfe.Emit.CNPJCPF = f.CNPJ;
    nfe.Emit.xNome = f.Nome;
    nfe.Emit.xFant = f.Nome;
    nfe.Emit.IE = f.IE;
    nfe.Emit.EnderEmit.cMun = f.cMun;
    nfe.Emit.EnderEmit.xMun = f.xMun;
    nfe.Emit.EnderEmit.UF = f.UF;
    nfe.Emit.EnderEmit.CEP = std::string(f.UF) == "DF" ? 70040010 : 1310100;
    TDest& d = nfe.Dest;
    d.CNPJCPF = "11222333000181";
    d.xNome = "EMPRESA DEMONSTRACAO LTDA";
    d.EnderDest.cMun = 5300108;
    d.EnderDest.xMun = "Brasília";
    d.EnderDest.UF = "DF";
    d.EnderDest.CEP = 70000000;
    d.indIEDest = inContribuinte;
    d.IE = "0741234500168";
    nfe.Transp.modFrete = mfSemFrete;
    nfe.Transp.Transporta = TTransporta();
    nfe.Transp.Vol.Clear();
    nfe.Det.Clear();
}

// One shape: its file, what makes it, and the CFOP of entry of each item by
// the entry CFOP table (company of commerce in DF, purchase for resale).
struct TForma {
    const char* Arquivo;
    const char* Descricao;
    std::string Texto;            // the bytes of the file
    std::vector<int> CFOP;        // of each item
    std::vector<std::string> CST; // of each item
    std::vector<std::string> Produto;
    std::vector<double> Fator;    // the factor the clerk gives (0: none)
};

// The signed note wrapped with its protocol, with no declaration (a bare
// text as some issuers' programs write it).
std::string Processada(TNFe& nfe, const TFornecedor& f) {
    std::string proc = teste::NFeProc(nfe, Certificado(f));
    if (proc.rfind("<?xml", 0) == 0) proc = proc.substr(proc.find("?>") + 2);
    return proc;
}

std::vector<TForma> Formas(int base) {
    std::vector<TForma> r;
    const TFornecedor &f1 = fornecedores[0], &f2 = fornecedores[1], &f3 = fornecedores[2], &f4 = fornecedores[3],
                      &f5 = fornecedores[4], &sp = fornecedores[5];
    {  // 1: bare (no XML declaration), one item CST 00
        TNFe n;
        Nota(n, f1, base + 1);
        Item(n, produtos[0], 10, "UN", 25.5);
        Fechar(n);
        r.push_back({"nfe-sem-declaracao.xml", "sem declaração", Processada(n, f1), {1102}, {"000"}, {"E01"}, {0}});
    }
    {  // 2: nfeProc with its declaration, two items
        TNFe n;
        Nota(n, f2, base + 2);
        // A discount the note gives to its first item alone.
        Item(n, produtos[1], 20, "UN", 7.9).Prod.vDesc = C(16);
        Item(n, produtos[2], 12, "UN", 8.45);
        Fechar(n);
        r.push_back({"nfeproc.xml", "nfeProc", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + Processada(n, f2),
                     {1102, 1102}, {"000", "000"}, {"E02", "E03"}, {0, 0}});
    }
    {  // 3: UTF-8 byte-order mark and CR LF line ends, the line ends inside
       // the signed element too (signed as they are)
        TNFe n;
        Nota(n, f1, base + 3);
        Item(n, produtos[6], 6, "UN", 18.9);
        Fechar(n);
        std::string proc = Processada(n, f1);
        for (size_t p = 0; (p = proc.find("><", p)) != std::string::npos; p += 2) proc.insert(p + 1, "\n");
        std::string assinado = teste::Reassinar(proc, Certificado(f1));
        if (assinado.rfind("<?xml", 0) == 0) assinado = assinado.substr(assinado.find("?>") + 2);
        std::string crlf;
        for (char c : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + rtl::Trim(assinado) + "\n") {
            if (c == '\0') continue;
            if (c == '\n') crlf += "\r\n";
            else if (c != '\r') crlf += c;
        }
        r.push_back({"bom-crlf.xml", "BOM e CRLF", "\xEF\xBB\xBF" + crlf, {1102}, {"000"}, {"E07"}, {0}});
    }
    {  // 4: Simples Nacional supplier, CSOSN 101 (the product's own rule is ST)
        TNFe n;
        Nota(n, f3, base + 4);
        n.Emit.CRT = crtSimplesNacional;
        TDetCollectionItem& i = Item(n, produtos[3], 24, "UN", 6.5, cst00, 0, csosn101);
        i.Imposto.ICMS.pCredSN = C(2.56);
        i.Imposto.ICMS.vCredICMSSN = rtl::RoundCurrHalfUp(i.Prod.vProd * C(0.0256), 2);
        Fechar(n);
        r.push_back({"simples-csosn101.xml", "CSOSN 101", Processada(n, f3), {1102}, {"000"}, {"E04"}, {0}});
    }
    {  // 5: ICMS ST with FCP ST
        TNFe n;
        Nota(n, f4, base + 5);
        TDetCollectionItem& i = Item(n, produtos[4], 48, "UN", 3.2, cst10, 18);
        TICMS& icms = ComST(i, 70, 18);
        icms.vBCFCPST = icms.vBCST;
        icms.pFCPST = C(2);
        icms.vFCPST = rtl::RoundCurrHalfUp(icms.vBCST * C(0.02), 2);
        Fechar(n);
        r.push_back({"st-fcpst.xml", "ST e FCP-ST", Processada(n, f4), {1403}, {"060"}, {"E05"}, {0}});
    }
    {  // 6: IPI of an industry
        TNFe n;
        Nota(n, f5, base + 6);
        TDetCollectionItem& i = Item(n, produtos[5], 100, "UN", 1.35);
        i.Imposto.IPI.CST = ipi50;
        i.Imposto.IPI.vBC = i.Prod.vProd;
        i.Imposto.IPI.pIPI = C(10);
        i.Imposto.IPI.vIPI = rtl::RoundCurrHalfUp(i.Prod.vProd * C(0.1), 2);
        Fechar(n);
        r.push_back({"ipi.xml", "IPI", Processada(n, f5), {1102}, {"000"}, {"E06"}, {0}});
    }
    {  // 7: three duplicates
        TNFe n;
        Nota(n, f2, base + 7);
        Item(n, produtos[7], 30, "UN", 21.7);
        Fechar(n, 3);
        r.push_back({"tres-duplicatas.xml", "três duplicatas", Processada(n, f2), {1102}, {"000"}, {"E08"}, {0}});
    }
    {  // 8: freight by the issuer, with its carrier and volumes
        TNFe n;
        Nota(n, f1, base + 8);
        n.Transp.modFrete = mfContaEmitente;
        TTransporta& t = n.Transp.Transporta;
        t.CNPJCPF = "99000723000158";
        t.xNome = "TRANSPORTES BRASILIA LTDA";
        t.IE = "0750000006140";
        t.xEnder = "SIA TRECHO 3";
        t.xMun = "Brasília";
        t.UF = "DF";
        auto& vol = n.Transp.Vol.New();
        vol.qVol = 4;
        vol.esp = "FARDO";
        vol.pesoL = C(80);
        vol.pesoB = C(82);
        TDetCollectionItem& i = Item(n, produtos[0], 16, "UN", 25.5);
        i.Prod.vFrete = C(32);
        i.Imposto.ICMS.vBC = i.Prod.vProd + i.Prod.vFrete;
        i.Imposto.ICMS.vICMS = rtl::RoundCurrHalfUp(i.Imposto.ICMS.vBC * C(0.18), 2);
        Fechar(n);
        r.push_back({"frete-emitente.xml", "frete do emitente", Processada(n, f1), {1102}, {"000"}, {"E01"}, {0}});
    }
    {  // 9: an interstate note (São Paulo), at the interstate 7 %
        TNFe n;
        Nota(n, sp, base + 9);
        Item(n, produtos[8], 40, "MT", 12.25, cst00, 7);
        Fechar(n);
        r.push_back({"interestadual.xml", "interestadual", Processada(n, sp), {2102}, {"000"}, {"E09"}, {0}});
    }
    {  // 10: one product in boxes of 12 and in units
        TNFe n;
        Nota(n, f2, base + 10);
        Item(n, produtos[9], 5, "CX", 54);
        Item(n, produtos[9], 6, "UN", 4.6);
        Fechar(n);
        r.push_back({"caixas-e-unidades.xml", "caixas de 12 e unidades", Processada(n, f2), {1102, 1102},
                     {"000", "000"}, {"E10", "E10"}, {12, 1}});
    }
    {  // 11: an exempt item whose relieved ICMS (18 % of 1.020,00) the
       // supplier deducts from its price
        TNFe n;
        Nota(n, f2, base + 11);
        TDetCollectionItem& i = Item(n, produtos[3], 10, "UN", 102, cst40, 0);
        i.Imposto.ICMS.motDesICMS = mdiOutros;
        i.Imposto.ICMS.vICMSDeson = C(183.6);
        i.Imposto.ICMS.indDeduzDeson = tieSim;
        Fechar(n);
        r.push_back({"desoneracao-deduzida.xml", "ICMS desonerado deduzido", Processada(n, f2), {1102}, {"040"},
                     {"E04"}, {0}});
    }
    {  // 12: an interstate item under ST, its own ICMS at 12 % and the ST at 18 %
        TNFe n;
        Nota(n, sp, base + 12);
        ComST(Item(n, produtos[6], 10, "UN", 20, cst10, 12), 40, 18);
        Fechar(n);
        r.push_back({"st-interestadual.xml", "ST interestadual", Processada(n, sp), {2403}, {"060"}, {"E07"}, {0}});
    }
    return r;
}

// ---- The checker of the files: their lines and fields, read alone ----

std::vector<std::string> LinhasTexto(const std::string& texto) {
    std::vector<std::string> r;
    size_t i = 0, j;
    while ((j = texto.find("\r\n", i)) != std::string::npos) {
        r.push_back(texto.substr(i, j - i));
        i = j + 2;
    }
    return r;
}

std::vector<std::string> Campos(const std::string& linha) {
    std::vector<std::string> r;
    size_t i = 1, j;
    while ((j = linha.find('|', i)) != std::string::npos) {
        r.push_back(linha.substr(i, j - i));
        i = j + 1;
    }
    return r;
}

// A SPED value ("1234,5") or a Sintegra one (digits, n decimals) in cents.
long long CentavosSPED(const std::string& v) {
    if (v.empty()) return 0;
    const size_t v1 = v.find(',');
    const std::string inteiro = v.substr(0, v1);
    std::string dec = v1 == std::string::npos ? "" : v.substr(v1 + 1);
    while (dec.size() < 2) dec += '0';
    return std::stoll(inteiro) * 100 + std::stoll(dec.substr(0, 2));
}
long long Fixo(const std::string& linha, size_t inicio, size_t tamanho, int decimais = 2) {
    const long long n = std::stoll(linha.substr(inicio - 1, tamanho));
    long long r = n;
    for (int d = decimais; d > 2; --d) r /= 10;
    for (int d = decimais; d < 2; ++d) r *= 10;
    return r;
}

// What a checker reads of an NF-e, with the platform's DOM alone.
struct TNotaLida {
    std::string Chave, CNPJ, Serie, modFrete;
    long long Numero = 0, vNF = 0, vProd = 0;
    struct TItemLido {
        int nItem = 0;
        long long vProd = 0, vBC = 0, vICMS = 0, pICMS = 0, vDesc = 0, pICMSST = 0, vICMSDeduzido = 0;
        double qCom = 0;
        std::string uCom, CST, CSOSN, CSTIPI, CSTPIS, CSTCOFINS;
    };
    std::vector<TItemLido> Itens;
};

// The entry code of a supplier's exit code, by the tables of the codes: the
// IPI's exit 50 to 55 are the entry's 00 to 05 (99 its 49); a PIS or
// COFINS exit code has the entry pair the accountant sets (none here: the
// store's products have no code of their own either), else "other
// operations", 99.
std::string EntradaDoCST(bool IPI, const std::string& Saida) {
    if (IPI) return Saida == "99" ? "49" : Saida.size() == 2 && Saida[0] == '5' ? "0" + Saida.substr(1) : Saida;
    return Saida >= "50" ? Saida : "99";
}

long long CentavosXML(const std::string& v) {
    if (v.empty()) return 0;
    return std::llround(std::stod(v) * 100);
}

TNotaLida LerNota(const std::string& bytes) {
    const xml::TXmlDocument doc = xml::TXmlDocument::Parse(xml::TextoXmlEmUtf8(bytes));
    TNotaLida n;
    const xml::TXmlNode inf = doc.Root().FindAll("infNFe").front();
    n.Chave = inf.Attribute("Id").substr(3);
    n.CNPJ = inf.Child("emit").ChildText("CNPJ");
    n.Serie = inf.Child("ide").ChildText("serie");
    n.Numero = std::stoll(inf.Child("ide").ChildText("nNF"));
    const xml::TXmlNode tot = inf.Child("total").Child("ICMSTot");
    n.vNF = CentavosXML(tot.ChildText("vNF"));
    n.vProd = CentavosXML(tot.ChildText("vProd"));
    n.modFrete = inf.Child("transp").ChildText("modFrete");
    for (const xml::TXmlNode& det : inf.Children("det")) {
        TNotaLida::TItemLido i;
        i.nItem = std::stoi(det.Attribute("nItem"));
        const xml::TXmlNode prod = det.Child("prod");
        i.vProd = CentavosXML(prod.ChildText("vProd"));
        i.qCom = std::stod(prod.ChildText("qCom"));
        i.uCom = prod.ChildText("uCom");
        i.vDesc = CentavosXML(prod.ChildText("vDesc"));
        for (const xml::TXmlNode& g : det.Child("imposto").Child("ICMS").Children()) {
            i.CST = g.ChildText("CST");
            i.CSOSN = g.ChildText("CSOSN");
            i.vBC = CentavosXML(g.ChildText("vBC"));
            i.vICMS = CentavosXML(g.ChildText("vICMS"));
            i.pICMS = CentavosXML(g.ChildText("pICMS"));
            i.pICMSST = CentavosXML(g.ChildText("pICMSST"));
            // The relief the supplier deducted from the price.
            if (g.ChildText("indDeduzDeson") == "1") i.vICMSDeduzido = CentavosXML(g.ChildText("vICMSDeson"));
        }
        const xml::TXmlNode imposto = det.Child("imposto");
        for (const xml::TXmlNode& g : imposto.Child("IPI").Children())
            if (!g.ChildText("CST").empty()) i.CSTIPI = g.ChildText("CST");
        for (const xml::TXmlNode& g : imposto.Child("PIS").Children()) i.CSTPIS = g.ChildText("CST");
        for (const xml::TXmlNode& g : imposto.Child("COFINS").Children()) i.CSTCOFINS = g.ChildText("CST");
        n.Itens.push_back(i);
    }
    return n;
}

class EntradasNFe : public ui::UiTest {
protected:
    // A new database of its own: the program's defaults, the demonstration
    // company (the notes' recipient) in Brasília.
    static db::TIBDatabase& Base(const std::string& arquivo) {
        static std::map<std::string, std::unique_ptr<db::TIBDatabase>> bases;
        std::unique_ptr<db::TIBDatabase>& bd = bases[arquivo];
        if (!bd) bd = std::make_unique<db::TIBDatabase>();
        teste::AbrirBaseNova(*bd, arquivo);
        return *bd;
    }
    virtual std::string ArquivoBase() const { return "entradas-nfe.fdb"; }
    void SetUp() override {
        ui::UiTest::SetUp();
#ifdef QUARV_TESTE_QT
        ui::qt::InstallForTest(dialogs, "compras-nfe");
#endif
        bd = &Base(ArquivoBase());
        RegistrarBancoPrincipal([b = bd] { return b; });
        LiberarParametros();
        pasta = rtl::CreateTempDir({}, "quarv-entradas-nfe-");
        ::setenv("XDG_DATA_HOME", (pasta + "/dados").c_str(), 1);
        teste::InstalarEsquemasNFe(QUARV_PASTA_PROGRAMAS);
        antes = Usuario;
        Usuario.Codigo = 1;
        Usuario.Master = 1;
    }
    void TearDown() override {
        Usuario = antes;
        LiberarParametros();
        RegistrarBancoPrincipal({});
        ::unsetenv("XDG_DATA_HOME");
        ui::UiTest::TearDown();
    }
    // The entry window from the menu (of the people, the entries and the
    // fiscal files).
    TFormCompras* JanelaEntradas() {
        if (!menu)
            menu = teste::NovoMenuPrincipal([] {
                RegistrarCadastrosPessoas();
                RegistrarCompras();
                RegistrarArquivosFiscais();
            });
        menu->Executar("EntradasCompras1");
        ui::Application().ProcessMessages();
        return ui::Screen().FindForm<TFormCompras>();
    }
    // The store's own set-up: its state registration, the ICMS credit of
    // its purchases, the authority its suppliers' certificates come from,
    // its products (one with an ST rule of its own in DF).
    void Loja() {
        const std::string autoridades = pasta + "/autoridades";
        rtl::ForceDirectories(autoridades);
        xml::teste::GravarArquivo(autoridades + "/icp.pem", teste::AutoridadeFornecedor().CertPem);
        Executar(*bd, {"update PARAMETROS set INSCEST = '0741234500168', RAMOCOML = 'C' where EMPRESA = 1",
                       "update or insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('UN', 'UNIDADE', 1) "
                       "matching (UNIDADE)",
                       "update or insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('MT', 'METRO', 1) "
                       "matching (UNIDADE)",
                       "update or insert into SECOES (CODIGO, DESCRICAO) values (1, 'MERCEARIA') matching (CODIGO)",
                       // The products' cost supplier, until a note's supplier is theirs.
                       "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (9001, "
                       "'FORNECEDOR DIVERSOS', 0) matching (CODIGO)",
                       "update or insert into FORNECEDORES (CODIGO) values (9001) matching (CODIGO)",
                       "update or insert into TRIBUTACOES (CODIGO, ICMS_ORIGEM, ICMS_TIPO, ALIQUOTA) values "
                       "(901, '0', '60', 0) matching (CODIGO)"});
        for (const TProdutoLoja& p : produtos)
            Executar(*bd, {std::string("update or insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, "
                                       "FATOR_UNIDADE, SITUACAO, TIPO, CODIGO_BARRAS, NCM, PCOMPRA, FORNECEDOR_CUSTO) values ('") +
                           p.Codigo + "', '" + p.Descricao + "', 1, '" + (std::string(p.Codigo) == "E09" ? "MT" : "UN") +
                           "', 1, 'A', 0, '" + p.GTIN + "', '" + p.NCM +
                           "', 1, 9001) matching (CODIGO)"});
        Executar(*bd, {"update or insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA, TRIB_ENTRADA) values "
                       "('E04', 'DF', 901, 901) matching (PRODUTO, UF)"});
        teste::ContabilistaDaEmpresa(*bd);
        GravarConfiguracao("impostos.usar_credito_icms", TipoConfigBooleano, rtl::Variant(std::string("1")), bd);
        GravarConfiguracao("compras.pasta_autoridades_confiaveis", TipoConfigTexto, rtl::Variant(autoridades), bd);
    }
    // The entry window from the menu, a new entry, the file imported with
    // "Abrir XML..." (the supplier registered in the people window on its
    // first note), the boxes' factor given, saved.
    void Importar(TFormCompras& f, const TForma& forma, const std::function<void()>& AntesDeGravar = {}) {
        SCOPED_TRACE(forma.Arquivo);
        const std::string arquivo = pasta + "/" + forma.Arquivo;
        rtl::WriteFileBytes(arquivo, forma.Texto);
        f.BtNovo->Click();
        TDMCompras& dm = *f.DMCompras();
        ASSERT_TRUE(f.btnAbrirXML->Enabled());
        const TNotaLida nota = LerNota(forma.Texto);
        dialogs->ExpectFile(ui::TDialogKind::OpenFile, {arquivo})
            .ExpectMessage("Confirma a importação da NFe?", ui::mrYes);
        if (Valor(*bd, "select count(*) from PESSOAS where CPF_CNPJ = '" + FormatarCPFCNPJ(nota.CNPJ) + "'") == "0")
            dialogs->ExpectMessage("não está cadastrado. Deseja cadastrá-lo agora?", ui::mrYes)
                .ExpectModal("FormContatos", [](ui::TCustomForm& c) { static_cast<TFormContatos&>(c).BtGravar->Click(); });
        f.btnAbrirXML->Click();
        ASSERT_EQ(dm.TabelaPrincipal.FieldByName("CHAVE_DFE")->AsString(), nota.Chave) << dialogs->Shown().back().Text;
        ASSERT_EQ(dm.TabelaDetalhe.RecordCount(), static_cast<int>(forma.Produto.size()));
        int k = 0;
        for (dm.TabelaDetalhe.First(); !dm.TabelaDetalhe.Eof(); dm.TabelaDetalhe.Next(), ++k) {
            db::TDataSet& i = dm.TabelaDetalhe;
            EXPECT_EQ(i.FieldByName("PRODUTO")->AsString(), forma.Produto[k]) << "by its barcode";
            if (forma.Fator[k] > 1) {
                // The unit the product does not have: the clerk gives its factor.
                i.Edit();
                i.FieldByName("FATOR_CONVERSAO")->SetAsFloat(forma.Fator[k]);
                i.Post();
            }
        }
        if (std::string(forma.Arquivo) == "caixas-e-unidades.xml") Retratar(f, "FormCompras-caixas");
        if (AntesDeGravar) AntesDeGravar();
        f.BtGravar->Click();
        ASSERT_FALSE(dm.EmEdicao()) << dialogs->Shown().back().Text;
        numeros.push_back(dm.TabelaPrincipal.FieldByName("NUMPEDIDO")->AsInteger());
    }
    void Retratar(ui::TCustomForm& f, const std::string& nome) {
#ifdef QUARV_TESTE_QT
        ui::Application().ProcessMessages();
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(f), std::vector<std::string>{}) << nome;
        const std::string dir = rtl::teste::PastaAmostras("compras-nfe");
        EXPECT_TRUE(ui::qt::SaveScreenshot(f, dir + "/" + nome + ".png")) << nome;
#else
        (void)f, (void)nome;
#endif
    }
    // A file of the month made from the menu: the layout, the current month,
    // the folder; the answers after "Gerar"; the error it stops with, if any
    // (the program shows it in its error box).
    // `Opcoes` chooses the file's options in the dialog, when given.
    std::string Gerar(int Layout, const std::function<void()>& Respostas, rtl::TDateTime Dia = rtl::Date(),
                      const std::function<void(TdlgArquivosFiscais&)>& Opcoes = {}) {
        std::string erro;
        dialogs->ExpectModal("dlgArquivosFiscais", [&](ui::TCustomForm& f) {
            auto& d = dynamic_cast<TdlgArquivosFiscais&>(f);
            d.cbArquivoFiscal->SetItemIndex(Layout);
            d.cbArquivoFiscalChange();
            int ano, mes, dia;
            rtl::DecodeDate(Dia, ano, mes, dia);
            d.cbMes->SetItemIndex(mes - 1);
            d.seAno->SetValue(ano);
            d.edDestino->SetText(pasta);
            if (Opcoes) Opcoes(d);
            dialogs->ExpectMessage("Confirma a geração do arquivo?", ui::mrYes);
            Respostas();
            try {
                d.btnGerarClick();
            } catch (const rtl::Exception& e) {
                erro = e.Message();
            }
            f.SetModalResult(ui::mrCancel);
        });
        menu->Executar("Gerararquivofiscal1");
        return erro;
    }
    // The month's SPED Fiscal from the menu, written with success (February's
    // lists the year-end stock, after its warning), kept as a sample and read
    // by its checker; its bytes.
    std::string SPEDDoMes() {
        int ano, mes, dia;
        rtl::DecodeDate(rtl::Date(), ano, mes, dia);
        EXPECT_EQ(Gerar(1,
                        [&] {
                            if (mes == 2)
                                dialogs->ExpectMessage("passou a considerar os itens inativos no inventário", ui::mrOk);
                            dialogs->ExpectMessage("Arquivo fiscal gerado com sucesso!", ui::mrOk, ui::mtInformation);
                        }),
                  "");
        const std::string sped =
            pasta + "/SPEDFISCAL_11222333000181_" + rtl::FormatDateTime("yyyymm", rtl::Date()) + ".txt";
        EXPECT_TRUE(rtl::FileExists(sped));
        const std::string bytes = rtl::ReadFileBytes(sped);
        rtl::teste::GuardarAmostra("sped", rtl::ExtractFileName(sped), bytes);
        int codigo = 0;
        const std::string saida = teste::VerificarSPED(sped, codigo);
        EXPECT_EQ(codigo, 0) << saida;
        return bytes;
    }
    db::TIBDatabase* bd = nullptr;
    TMenuPrincipal* menu = nullptr;
    std::string pasta;
    TUsuario antes;
    std::vector<int> numeros;
};

TEST_F(EntradasNFe, TenSuppliersNotesImportedThroughTheWindowAreEveryOneInTheMonthsSintegraAndSPED) {
    Loja();
    const std::vector<TForma> formas = Formas(7100);
    auto* f = JanelaEntradas();
    ASSERT_NE(f, nullptr);
    for (const TForma& forma : formas) Importar(*f, forma);
    ASSERT_EQ(numeros.size(), formas.size());
    // A bonus of this month saved by a version that built no fiscal records
    // at save: the month's file names it instead of reporting success; saved
    // again in the window, it gets them.
    const std::string antiga = Valor(*bd, "select gen_id(GEN_COMPRA_NUMPEDIDO, 1) from RDB$DATABASE");
    const std::string fornecedor =
        Valor(*bd, "select first 1 CODIGO from PESSOAS where CPF_CNPJ = '33.000.167/0001-01' order by CODIGO");
    Executar(*bd, {"insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAPEDIDO, DATAENTRADA, DATAFATURA, "
                   "TIPO_NOTA_FISCAL, MODELO, SERIE, NOTAFISCAL, SUBTOTAL, AD_DSC_TNOTA, AD_DESON_ICMS_TNOTA) values (" +
                       antiga + ", 'BB', " + fornecedor +
                       ", current_date, current_date, current_date, 1, '55', '1', 7199, 50, 'S', 'S')",
                   "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL, "
                   "CST_ICMS, CFOP) values (" + antiga + ", 1, 'E02', 10, 'UN', 1, 5, 50, '000', 1910)"});
    int ano, mes, dia;
    rtl::DecodeDate(rtl::Date(), ano, mes, dia);
    teste::ApuracaoICMSDoMes(*bd, ano, mes);
    const std::string sintegra =
        pasta + "/SINTEGRA_11222333000181_" + rtl::FormatDateTime("mmyyyy", rtl::Date()) + ".txt";
    EXPECT_EQ(Gerar(0, [&] {
                  dialogs->ExpectMessage("Arquivo fiscal gerado, mas as entradas abaixo não têm dados fiscais e "
                                         "ficaram fora dele:\r\n\r\nEntrada " +
                                             rtl::FormatFloat("0000000", std::stoi(antiga)) +
                                             ": NF 7199, modelo 55, série 1 - DISTRIBUIDORA CANDANGA LTDA\r\n\r\n",
                                         ui::mrOk, ui::mtWarning);
              }),
              "");
    // The file written without that entry is one the checker reads as well.
    rtl::teste::GuardarAmostraArquivo("sintegra", "sem-a-entrada-" + rtl::ExtractFileName(sintegra), sintegra);
    int codigo = 0;
    std::string saida = teste::VerificarSintegra(sintegra, codigo);
    EXPECT_EQ(codigo, 0) << saida;
    TDMCompras& dm = *f->DMCompras();
    ASSERT_TRUE(dm.Localizar("NUMPEDIDO", antiga));
    f->BtAlterar->Click();
    // Saved again, it asks first for the note's freight mode, which the
    // files declare: chosen in its list, the save goes on.
    dialogs->ExpectMessage("Informe o valor do campo 'Modalidade do frete'", ui::mrOk, ui::mtError);
    f->BtGravar->Click();
    ASSERT_TRUE(dm.EmEdicao());
    f->cbModalidadeFrete->UserSelect(f->cbModalidadeFrete->Values().IndexOf("9"));
    f->BtGravar->Click();
    ASSERT_FALSE(dm.EmEdicao()) << dialogs->Shown().back().Text;
    EXPECT_EQ(Valor(*bd, "select count(*) from SINTEGRA_R54 R join ITCOMPRA I on I.ID_R54 = R.ID_R54 where "
                         "I.NUMPEDIDO = " + antiga + " and R.CFOP = 1910"),
              "1");
    ui::Free(f);

    // What each entry keeps: the bytes received, the note's total, the
    // items' accounting values and CFOPs, its fiscal records.
    for (size_t e = 0; e < formas.size(); ++e) {
        const TForma& forma = formas[e];
        SCOPED_TRACE(forma.Arquivo);
        const std::string n = std::to_string(numeros[e]);
        const TNotaLida nota = LerNota(forma.Texto);
        EXPECT_EQ(Valor(*bd, "select XML_DFE from COMPRAS where NUMPEDIDO = " + n), forma.Texto) << "byte for byte";
        EXPECT_EQ(CentavosSPED(Valor(*bd, "select replace(cast(TOTAL_NOTA as numeric(18,2)), '.', ',') from COMPRAS "
                                          "where NUMPEDIDO = " + n)),
                  nota.vNF);
        EXPECT_EQ(CentavosSPED(Valor(*bd, "select replace(cast(sum(VALOR_CONTABIL) as numeric(18,2)), '.', ',') from "
                                          "ITCOMPRA where NUMPEDIDO = " + n)),
                  nota.vNF);
        EXPECT_EQ(Valor(*bd, "select list(CFOP || '/' || CST_ICMS, ' ') from (select CFOP, CST_ICMS from ITCOMPRA "
                             "where NUMPEDIDO = " + n + " order by ITEM)"),
                  [&] {
                      std::string s;
                      for (size_t i = 0; i < forma.CFOP.size(); ++i)
                          s += (i ? " " : "") + std::to_string(forma.CFOP[i]) + "/" + forma.CST[i];
                      return s;
                  }());
        EXPECT_EQ(Valor(*bd, "select trim(M.MODELO) || '|' || (select count(*) from SINTEGRA_R54 R where R.ID_R50M = "
                             "M.ID_R50M) from COMPRAS C join SINTEGRA_R50M M on M.ID_R50M = C.ID_R50M where "
                             "C.NUMPEDIDO = " + n),
                  "55|" + std::to_string(forma.Produto.size()));
    }

    // ---- Sintegra of the month ----
    EXPECT_EQ(Gerar(0, [&] { dialogs->ExpectMessage("Arquivo fiscal gerado com sucesso!", ui::mrOk, ui::mtInformation); }),
              "");
    ASSERT_TRUE(rtl::FileExists(sintegra));
    const std::string bytesSintegra = rtl::ReadFileBytes(sintegra);
    rtl::teste::GuardarAmostra("sintegra", rtl::ExtractFileName(sintegra), bytesSintegra);
    saida = teste::VerificarSintegra(sintegra, codigo);
    EXPECT_EQ(codigo, 0) << saida;

    // ---- SPED Fiscal of the month: a year after the last layout this
    // program knows needs its code from the administrator first ----
    const std::string chaveVersao = "efd_icms_ipi.versao_leiaute." + std::to_string(ano);
    if (ano > 2026) {
        // The refusal offers to type the year's code there and then.
        const std::string codigoAno = std::string("0") + std::to_string(ano - 2006);
        const std::string erro = Gerar(1, [&] {
            dialogs->ExpectMessage("não conhecida por esta versão do QUARV", ui::mrYes, ui::mtConfirmation);
            dialogs->ExpectInput("Código da versão do leiaute do SPED Fiscal (EFD ICMS/IPI) de " + std::to_string(ano),
                                 codigoAno);
            if (mes == 2) dialogs->ExpectMessage("passou a considerar os itens inativos no inventário", ui::mrOk);
        });
        EXPECT_NE(erro.find("não tem o que o registro C100 exige"), std::string::npos) << erro;
        EXPECT_EQ(VersaoLeiauteSPED(rtl::EncodeDate(ano, mes, 1), bd), codigoAno);
    }
    // The old entry has no access key: the month's file names it and what
    // it lacks; the key typed in the entry's window and saved (its fiscal
    // record takes it with the save), the file is written.
    EXPECT_EQ(Gerar(1,
                    [&] {
                        if (mes == 2) dialogs->ExpectMessage("passou a considerar os itens inativos no inventário", ui::mrOk);
                    }),
              "A nota fiscal 7199 (modelo 55, série 1) da entrada " + antiga + " não tem o que o registro C100 exige: a "
              "chave de acesso (CHV_NFE).\r\rComplete os dados fiscais da entrada e gere o arquivo novamente.");
    {
        auto* entradas = JanelaEntradas();
        ASSERT_NE(entradas, nullptr);
        ASSERT_TRUE(entradas->DMCompras()->Localizar("NUMPEDIDO", antiga));
        entradas->BtAlterar->Click();
        dialogs->ExpectMessage("Deseja fazer o download do documento fiscal?", ui::mrNo);
        entradas->edChaveDFe->SetFocus();
        ui::TypeText(entradas->edChaveDFe, MontarChaveAcesso(53, rtl::Date(), "33000167000101", 1, 7199, 1, 71990000, 55));
        entradas->edChaveDFe->UpdateRecord();
        // The note's freight mode, chosen in its list.
        entradas->cbModalidadeFrete->UserSelect(5);
        EXPECT_EQ(entradas->DMCompras()->TabelaPrincipal.FieldByName("MODALIDADE_FRETE")->AsString(), "9");
        entradas->BtGravar->Click();
        ASSERT_FALSE(entradas->DMCompras()->EmEdicao()) << dialogs->Shown().back().Text;
        ui::Free(entradas);
    }
    const std::string bytesSPED = SPEDDoMes();

    // ---- Each entry's records against its XML ----
    const std::vector<std::string> linhasSintegra = LinhasTexto(bytesSintegra);
    const std::vector<std::string> linhasSPED = LinhasTexto(bytesSPED);
    std::set<std::string> produtos75;
    for (const std::string& l : linhasSintegra)
        if (l.rfind("75", 0) == 0) produtos75.insert(rtl::Trim(l.substr(18, 14)));
    for (const TForma& forma : formas) {
        SCOPED_TRACE(forma.Arquivo);
        const TNotaLida nota = LerNota(forma.Texto);
        char numero6[8];
        std::snprintf(numero6, sizeof numero6, "%06lld", nota.Numero % 1000000);
        // The ICMS credited: the note's own ICMS of the items it keeps (CST 00);
        // a Simples Nacional item (CST 000 at entry) carries no rate, so no
        // ICMS and no base of it either (its value is among the others).
        long long credito = 0, icms = 0;
        for (const auto& i : nota.Itens)
            if (i.CST == "00") credito += i.vBC, icms += i.vICMS;
        // Records 50: by CFOP and rate; together the note's total and its ICMS.
        long long total50 = 0, base50 = 0, icms50 = 0;
        std::set<int> cfops50;
        for (const std::string& l : linhasSintegra)
            if (l.rfind("50", 0) == 0 && l.compare(2, 14, nota.CNPJ) == 0 && l.compare(40, 2, "55") == 0 &&
                l.compare(45, 6, numero6) == 0) {
                total50 += Fixo(l, 57, 13);
                base50 += Fixo(l, 70, 13);
                icms50 += Fixo(l, 83, 13);
                cfops50.insert(std::stoi(l.substr(51, 4)));
            }
        EXPECT_EQ(total50, nota.vNF);
        EXPECT_EQ(base50, credito);
        EXPECT_EQ(icms50, icms);
        EXPECT_EQ(cfops50, std::set<int>(forma.CFOP.begin(), forma.CFOP.end()));
        // Records 54: one per item, its CFOP, CST, quantity and value.
        std::vector<std::string> r54;
        for (const std::string& l : linhasSintegra)
            if (l.rfind("54", 0) == 0 && l.compare(2, 14, nota.CNPJ) == 0 && l.compare(21, 6, numero6) == 0 &&
                std::stoi(l.substr(34, 3)) < 990)
                r54.push_back(l);
        ASSERT_EQ(r54.size(), nota.Itens.size());
        for (size_t i = 0; i < r54.size(); ++i) {
            SCOPED_TRACE(r54[i]);
            EXPECT_EQ(std::stoi(r54[i].substr(27, 4)), forma.CFOP[i]);
            EXPECT_EQ(r54[i].substr(31, 3), forma.CST[i]);
            EXPECT_EQ(std::stoi(r54[i].substr(34, 3)), nota.Itens[i].nItem);
            EXPECT_EQ(rtl::Trim(r54[i].substr(37, 14)), forma.Produto[i]);
            // In the unit of its record 75, the product's.
            EXPECT_EQ(std::stoll(r54[i].substr(51, 11)),
                      std::llround(nota.Itens[i].qCom * std::max(forma.Fator[i], 1.0) * 1000));
            EXPECT_EQ(Fixo(r54[i], 63, 12), nota.Itens[i].vProd);
            EXPECT_TRUE(produtos75.count(forma.Produto[i])) << "its record 75";
        }
        // C100 by its key, with its C170 and C190.
        size_t c100 = linhasSPED.size();
        for (size_t i = 0; i < linhasSPED.size(); ++i)
            if (linhasSPED[i].rfind("|C100|0|1|", 0) == 0 && Campos(linhasSPED[i]).size() > 8 &&
                Campos(linhasSPED[i])[8] == nota.Chave)
                c100 = i;
        ASSERT_LT(c100, linhasSPED.size()) << "no C100 of the key";
        const std::vector<std::string> c = Campos(linhasSPED[c100]);
        EXPECT_EQ(c[4], "55");
        EXPECT_EQ(c[5], "00");
        EXPECT_EQ(c[6], nota.Serie);
        EXPECT_EQ(std::stoll(c[7]), nota.Numero);
        EXPECT_EQ(CentavosSPED(c[11]), nota.vNF) << "VL_DOC";
        EXPECT_EQ(CentavosSPED(c[15]), nota.vProd) << "VL_MERC";
        EXPECT_EQ(CentavosSPED(c[20]), credito) << "VL_BC_ICMS";
        EXPECT_EQ(CentavosSPED(c[21]), icms) << "VL_ICMS";
        EXPECT_EQ(c[16], nota.modFrete) << "IND_FRT, the note's freight mode";
        size_t itens = 0;
        long long opr = 0;
        std::set<int> cfops190;
        for (size_t i = c100 + 1; i < linhasSPED.size() && linhasSPED[i].rfind("|C100|", 0) != 0 &&
                                  linhasSPED[i].rfind("|C990|", 0) != 0;
             ++i) {
            const std::vector<std::string> d = Campos(linhasSPED[i]);
            if (d[0] == "C170") {
                ASSERT_LT(itens, nota.Itens.size());
                SCOPED_TRACE(linhasSPED[i]);
                EXPECT_EQ(std::stoi(d[1]), nota.Itens[itens].nItem);
                EXPECT_EQ(d[2], forma.Produto[itens]);
                EXPECT_EQ(std::llround(std::stod(rtl::StringReplace(d[4], ",", ".", rtl::rfReplaceAll)) * 1000),
                          std::llround(nota.Itens[itens].qCom * 1000));
                EXPECT_EQ(d[5], nota.Itens[itens].uCom);
                EXPECT_EQ(CentavosSPED(d[6]), nota.Itens[itens].vProd);
                EXPECT_EQ(CentavosSPED(d[7]), nota.Itens[itens].vDesc) << "VL_DESC";
                EXPECT_EQ(CentavosSPED(d[16]), nota.Itens[itens].pICMSST) << "ALIQ_ST";
                EXPECT_EQ(CentavosSPED(d.size() > 37 ? d[37] : ""), nota.Itens[itens].vICMSDeduzido) << "VL_ABAT_NT";
                EXPECT_EQ(d[9], forma.CST[itens]);
                // The IPI's, PIS's and COFINS's codes, the note's as entered.
                EXPECT_EQ(d[19], EntradaDoCST(true, nota.Itens[itens].CSTIPI)) << "CST_IPI";
                EXPECT_EQ(d[24], EntradaDoCST(false, nota.Itens[itens].CSTPIS)) << "CST_PIS";
                EXPECT_EQ(d[30], EntradaDoCST(false, nota.Itens[itens].CSTCOFINS)) << "CST_COFINS";
                EXPECT_EQ(std::stoi(d[10]), forma.CFOP[itens]);
                ++itens;
            } else if (d[0] == "C190") {
                opr += CentavosSPED(d[4]);
                cfops190.insert(std::stoi(d[2]));
            }
        }
        EXPECT_EQ(itens, nota.Itens.size());
        EXPECT_EQ(opr, nota.vNF) << "the C190 of the note";
        EXPECT_EQ(cfops190, std::set<int>(forma.CFOP.begin(), forma.CFOP.end()));
    }
    LimparRegistrosMenu();
}

class CustoDaEntrada : public EntradasNFe {
protected:
    std::string ArquivoBase() const override { return "custo-entrada.fdb"; }
};

// A retailer (the company of commerce) buying from an industry and under
// ST, both notes imported through the window: what it recovers is what its
// files credit. 100 screws at 1,35 with ICMS 18 % (24,30) and IPI 10 %
// (13,50): the ICMS is credited in C170 and taken off the cost, the IPI,
// which a retailer does not recover, stays in it: 1,35 + (13,50 - 24,30) /
// 100 = 1,242 a unit, where the IPI was taken off too (1,107). 10 coffees
// at 20,00 under ST (own ICMS 12 % of 200, ST 18 % of 280 less it, 26,40):
// no ICMS credit in C170 nor in the cost, 20 + 2,64 = 22,64. With the
// setting "Usar créditos de ICMS" off, 10 rices at 25,50 with ICMS 18 %
// (45,90): the files credit the note's ICMS, and so does the cost, 25,50 -
// 4,59 = 20,91.
TEST_F(CustoDaEntrada, APurchaseCostsItsProductWithWhatItsFilesCredit) {
    Loja();
    const std::vector<TForma> formas = Formas(7500);
    const TForma& ipi = formas[5];
    const TForma& st = formas[11];
    const TForma& semCredito = formas[0];
    ASSERT_EQ(std::string(ipi.Arquivo), "ipi.xml");
    ASSERT_EQ(std::string(st.Arquivo), "st-interestadual.xml");
    auto* f = JanelaEntradas();
    ASSERT_NE(f, nullptr);
    Importar(*f, ipi);
    Importar(*f, st);
    GravarConfiguracao("impostos.usar_credito_icms", TipoConfigBooleano, rtl::Variant(std::string("0")), bd);
    Importar(*f, semCredito);
    f->Close();
    const struct {
        const char* produto;
        const char* numero;
        const char* custo;       // PCUSTOR by hand
        const char* detalhe;     // ICMS_CRED | IPI | IPI_CRED a unit
        const char* icmsC170;    // VL_ICMS
    } casos[] = {
        {"E06", "7506", "1,242", "0.2430|0.1350|0.0000", "24,3"},
        {"E07", "7512", "22,64", "0.0000|0.0000|0.0000", "0"},
        {"E01", "7501", "20,91", "4.5900|0.0000|0.0000", "45,9"},
    };
    // The month's SPED Fiscal from the menu, its assessment made; a year
    // after the last layout this program knows, its code typed where the
    // refusal offers it.
    int ano, mes, dia;
    rtl::DecodeDate(rtl::Date(), ano, mes, dia);
    teste::ApuracaoICMSDoMes(*bd, ano, mes);
    if (ano > 2026 &&
        Valor(*bd, "select count(*) from CONFIGURACAO where NOME = 'efd_icms_ipi.versao_leiaute." + std::to_string(ano) +
                       "'") == "0") {
        EXPECT_EQ(Gerar(1,
                        [&] {
                            dialogs->ExpectMessage("não conhecida por esta versão do QUARV", ui::mrYes,
                                                   ui::mtConfirmation);
                            dialogs->ExpectInput("Código da versão do leiaute do SPED Fiscal (EFD ICMS/IPI) de " +
                                                     std::to_string(ano),
                                                 std::string("0") + std::to_string(ano - 2006));
                            if (mes == 2)
                                dialogs->ExpectMessage("passou a considerar os itens inativos no inventário", ui::mrOk);
                            dialogs->ExpectMessage("Arquivo fiscal gerado com sucesso!", ui::mrOk, ui::mtInformation);
                        }),
                  "");
    }
    const std::string sped = SPEDDoMes();
    const std::vector<std::string> linhas = LinhasTexto(sped);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.produto);
        EXPECT_EQ(Valor(*bd, std::string("select cast(PCUSTOR as numeric(18,4)) from PRODUTOS where CODIGO = '") +
                                 c.produto + "'"),
                  c.custo);
        EXPECT_EQ(Valor(*bd, std::string("select cast(ICMS_CRED as numeric(18,4)) || '|' || cast(IPI as numeric(18,4)) "
                                         "|| '|' || cast(IPI_CRED as numeric(18,4)) from PRODUTO_CUSTO_AQUISICAO "
                                         "where CODIGO = '") + c.produto + "'"),
                  c.detalhe);
        // The note's C170 of the product: its ICMS credited is the cost's.
        size_t c100 = linhas.size();
        for (size_t i = 0; i < linhas.size(); ++i)
            if (linhas[i].rfind("|C100|0|1|", 0) == 0 && Campos(linhas[i]).size() > 7 &&
                std::stoll(Campos(linhas[i])[7]) == std::stoll(c.numero))
                c100 = i;
        ASSERT_LT(c100 + 1, linhas.size()) << sped;
        const std::vector<std::string> c170 = Campos(linhas[c100 + 1]);
        ASSERT_EQ(c170[0], "C170") << linhas[c100 + 1];
        EXPECT_EQ(c170[2], c.produto);
        EXPECT_EQ(c170[14], c.icmsC170) << linhas[c100 + 1];
    }
    LimparRegistrosMenu();
}

// A note made from a sale on the station's date, for the company in São
// Paulo, is stored on its state's clock and declared on that day: at 01:30
// UTC on a month's first day (the test's second run, under faketime, with the
// station in UTC) it is the previous month's, in Sintegra's record 50, SPED
// Fiscal's C100 and the accountant's pack of that month and in none of the
// station's.
TEST_F(EntradasNFe, ANoteIsDeclaredOnItsStatesDayNotTheStations) {
    Loja();
    const std::string endereco = Valor(*bd, "select ENDERECO from PARAMETROS where EMPRESA = 1");
    const std::string cidade = Valor(*bd, "select CIDADE from ENDERECOS where ID = " + endereco);
    struct TVolta {
        db::TIBDatabase& bd;
        std::string endereco, cidade;
        ~TVolta() {
            Executar(bd, {"update ENDERECOS set CIDADE = " + cidade + " where ID = " + endereco,
                          "update PARAMETROS set INSCEST = '0741234500168' where EMPRESA = 1",
                          "delete from NOTASFISCAIS where NUMERO = 1 and MODELO = '55'",
                          "delete from REPOSITORIO_XML where ID = 990601"});
            LiberarParametros();
        }
    } volta{*bd, endereco, cidade};
    teste::PrepararCadastrosNotas(*bd);
    Executar(*bd, {"update PARAMETROS set INSCEST = '110042490114' where EMPRESA = 1"});
    LiberarParametros();
    ASSERT_EQ(TParametros(bd).GetUF(), "SP");
    // A product whose ICMS was withheld before (CST 60): the month owes none.
    teste::VendaTeste(*bd, 9601, 9201, {{"NF2", "UN", 1, 2, "10"}});
    const rtl::TDateTime inicio = AgoraNoFuso("SP", TTimeZoneConf());
    const rtl::TDateTime estacao = rtl::Date();
    TDMNotaFiscal geracao(nullptr, bd);
    TDadosAdicionais dados;
    TOpcoesNotaFiscal opcoes;
    const int id = geracao.GerarNotaFiscal("55", "1", 0, 0, "", {"9601"}, 1, 1, 0, 1, 9, 0, estacao, estacao, dados,
                                           opcoes);
    ASSERT_GT(id, 0);
    const rtl::TDateTime dia = std::floor(inicio);
    ASSERT_EQ(std::floor(AgoraNoFuso("SP", TTimeZoneConf())), dia) << "the state's midnight passed meanwhile";
    const std::string n = std::to_string(id);
    EXPECT_EQ(Valor(*bd, "select DATAEMISSAO from NOTASFISCAIS where ID_NOTAFISCAL = " + n),
              rtl::FormatDateTime("dd/mm/yyyy", dia));
    // Authorised, with the key of its date as the issue builds it.
    const std::string chave = MontarChaveAcesso(35, dia, "11222333000181", 1, 1, 1, 12345678, 55);
    Executar(*bd, {"insert into REPOSITORIO_XML (ID, TIPO_ARMAZENAMENTO, ARQUIVO_XML) values (990601, 0, "
                   "'<nfeProc>" + chave + "</nfeProc>')",
                   "update NOTASFISCAIS set SITUACAO = 0, NFE_CHAVE = '" + chave + "', NFE_PROTOCOLO_AUTORIZACAO = "
                   "'135270000000001', REPOSITORIO_ID = 990601 where ID_NOTAFISCAL = " + n});
    menu = teste::NovoMenuPrincipal([] { RegistrarArquivosFiscais(); });
    int ano, mes, d;
    // Each month's file: the note's record 50 and C100 in the state's month
    // only.
    std::vector<rtl::TDateTime> meses{dia};
    if (rtl::FormatDateTime("yyyymm", estacao) != rtl::FormatDateTime("yyyymm", dia)) meses.insert(meses.begin(), estacao);
    // Each month's ICMS assessment, unless an earlier test made it (the
    // station's month first: a new assessment starts on the previous month).
    for (rtl::TDateTime m : meses) {
        rtl::DecodeDate(m, ano, mes, d);
        if (Valor(*bd, "select count(*) from APURACAO_ICMS where TIPO_APURACAO = 0 and DATA_INICIAL = '" +
                           rtl::FormatDateTime("yyyy-mm-01", m) + "'") == "0")
            teste::ApuracaoICMSDoMes(*bd, ano, mes);
    }
    for (rtl::TDateTime m : meses) {
        SCOPED_TRACE(rtl::FormatDateTime("mm/yyyy", m));
        const bool doMes = m == dia;
        rtl::DecodeDate(m, ano, mes, d);
        GravarConfiguracao("efd_icms_ipi.versao_leiaute." + std::to_string(ano), TipoConfigTexto,
                           rtl::Variant(std::string("0") + std::to_string(std::min(ano, 2026) - 2006)), bd);
        auto sucesso = [&] { dialogs->ExpectMessage("Arquivo fiscal gerado com sucesso!", ui::mrOk, ui::mtInformation); };
        ASSERT_EQ(Gerar(0, sucesso, m), "");
        const std::string sintegra = pasta + "/SINTEGRA_11222333000181_" + rtl::FormatDateTime("mmyyyy", m) + ".txt";
        const std::string bytesSintegra = rtl::ReadFileBytes(sintegra);
        int codigo = 0;
        std::string saida = teste::VerificarSintegra(sintegra, codigo);
        EXPECT_EQ(codigo, 0) << saida;
        bool r50 = false;
        for (const std::string& l : LinhasTexto(bytesSintegra))
            if (l.rfind("50", 0) == 0 && l.substr(40, 2) == "55" && l.substr(45, 6) == "000001") {
                r50 = true;
                EXPECT_EQ(l.substr(30, 8), rtl::FormatDateTime("yyyymmdd", dia)) << l;
            }
        EXPECT_EQ(r50, doMes);
        // February's file lists the year-end stock, after its warning.
        ASSERT_EQ(Gerar(1,
                        [&] {
                            if (mes == 2)
                                dialogs->ExpectMessage("passou a considerar os itens inativos no inventário", ui::mrOk);
                            sucesso();
                        },
                        m),
                  "");
        const std::string sped = pasta + "/SPEDFISCAL_11222333000181_" + rtl::FormatDateTime("yyyymm", m) + ".txt";
        const std::string bytesSPED = rtl::ReadFileBytes(sped);
        saida = teste::VerificarSPED(sped, codigo);
        EXPECT_EQ(codigo, 0) << saida;
        bool c100 = false;
        for (const std::string& l : LinhasTexto(bytesSPED))
            if (l.find("|" + chave + "|") != std::string::npos) {
                c100 = true;
                EXPECT_EQ(Campos(l)[9], rtl::FormatDateTime("ddmmyyyy", dia)) << l;
            }
        EXPECT_EQ(c100, doMes);
        // The accountant's pack of the month: the note's XML in the books'
        // month only.
        {
            const rtl::TDateTime primeiro = rtl::EncodeDate(ano, mes, 1);
            const rtl::TDateTime ultimo = rtl::IncMonth(primeiro, 1) - 1;
            const std::string pendentes =
                Valor(*bd, "select count(*) from NOTASFISCAIS where MODELO = '55' and SITUACAO in (4, 5, 6) and "
                           "coalesce(DATASAIDA, DATAEMISSAO) between '" + rtl::FormatDateTime("yyyy-mm-dd", primeiro) +
                           "' and '" + rtl::FormatDateTime("yyyy-mm-dd", ultimo) + "'");
            if (pendentes != "0") dialogs->ExpectMessage("em edição ou pendentes para o modelo 55", ui::mrYes);
            dialogs->ExpectMessage("arquivos exportados", ui::mrOk, ui::mtInformation);
            TOpcoesExportarDFe o;
            o.NFCe = o.CTe = o.MDFe = o.NFSe = o.DFeDestinados = o.Eventos = false;
            const std::string pacote = pasta + "/pacote-" + rtl::FormatDateTime("yyyymm", m);
            TDMExportar::ExportarDFe(bd, pacote, primeiro, ultimo, o);
            EXPECT_EQ(rtl::FileExists(pacote + "/NFe/" + chave + "-nfe.xml"), doMes) << pacote;
        }
        // Each month's files kept, the one without the note as well.
        const std::string prefixo = doMes ? "virada-" : "virada-sem-a-nota-";
        rtl::teste::GuardarAmostra("sintegra", prefixo + rtl::ExtractFileName(sintegra), bytesSintegra);
        rtl::teste::GuardarAmostra("sped", prefixo + rtl::ExtractFileName(sped), bytesSPED);
    }
    LimparRegistrosMenu();
}

// The entry's fields its fiscal record copies (its model, series and key:
// every column of the record the entry carries), typed on a saved entry
// after the record was built: each reaches the record when the entry is
// saved in the window, and the month's Sintegra and SPED Fiscal carry what
// the entry says. A value typed on the "Dados Fiscais" page apart from the
// entry's stops the save, naming both. A database of its own: one entry.
class DadosFiscaisDaEntrada : public EntradasNFe {
protected:
    std::string ArquivoBase() const override { return "dados-fiscais-entrada.fdb"; }
};

TEST_F(DadosFiscaisDaEntrada, WhatTheRecordCopiesOfTheEntryFollowsItAtEachSave) {
    Loja();
    // The record's columns the entry has too (but the link) are those it copies.
    std::set<std::string> copiados;
    for (const TCampoDaEntradaR50& c : CamposDaEntradaR50()) {
        copiados.insert(c.Registro);
        for (const auto& [tabela, coluna] : {std::pair{"COMPRAS", c.Entrada}, std::pair{"SINTEGRA_R50M", c.Registro}})
            EXPECT_EQ(Valor(*bd, std::string("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = '") +
                                     tabela + "' and trim(RDB$FIELD_NAME) = '" + coluna + "'"),
                      "1")
                << tabela << "." << coluna;
    }
    for (const std::string& c :
         rtl::SplitString(Valor(*bd, "select list(trim(R.RDB$FIELD_NAME), ' ') from RDB$RELATION_FIELDS R where "
                                     "R.RDB$RELATION_NAME = 'SINTEGRA_R50M' and R.RDB$FIELD_NAME <> 'ID_R50M' and "
                                     "exists (select 1 from RDB$RELATION_FIELDS C where C.RDB$RELATION_NAME = 'COMPRAS' "
                                     "and C.RDB$FIELD_NAME = R.RDB$FIELD_NAME)"),
                          " "))
        EXPECT_TRUE(copiados.count(c)) << "the record's " << c << " is the entry's too";

    auto* f = JanelaEntradas();
    ASSERT_NE(f, nullptr);
    TDMCompras& dm = *f->DMCompras();
    const TForma forma = Formas(7400)[1];
    const TNotaLida nota = LerNota(forma.Texto);
    // What the clerk types in the window for each field.
    auto digitar = [&](ui::TDBEdit* e, const std::string& texto) {
        ASSERT_NE(e, nullptr);
        e->SetFocus();
        e->SelectAll();
        if (texto.empty()) ui::SendKey(e, ui::VK_BACK);
        else ui::TypeText(e, texto);
        e->UpdateRecord();
    };
    auto escolher = [&](TFrameModeloDFLabelTop& quadro, const std::string& modelo) {
        ui::TComboBox& c = *quadro.cbModelo;
        for (int i = 0; i < c.Items().Count(); ++i)
            if (c.Items()[i].rfind(modelo + " - ", 0) == 0) return c.UserSelect(i);
        ADD_FAILURE() << "no model " << modelo;
    };
    struct TCaso {
        std::function<void(const std::string&)> Digitar;
        std::string Errado, Certo;
    };
    const std::map<std::string, TCaso> casos = {
        {"MODELO", {[&](const std::string& v) { escolher(*f->FrameModeloDF, v); }, "01", "55"}},
        {"SERIE", {[&](const std::string& v) { digitar(f->Find<ui::TDBEdit>("edSerie"), v); }, "2", nota.Serie}},
        {"CHAVE_DFE", {[&](const std::string& v) { digitar(f->edChaveDFe, v); }, "", nota.Chave}},
    };
    for (const TCampoDaEntradaR50& c : CamposDaEntradaR50())
        ASSERT_TRUE(casos.count(c.Entrada)) << "no case for the entry's " << c.Entrada;
    auto registro = [&](const std::string& coluna) {
        return Valor(*bd, "select coalesce(trim(M." + coluna + "), '') from COMPRAS C join SINTEGRA_R50M M on "
                          "M.ID_R50M = C.ID_R50M where C.NUMPEDIDO = " + std::to_string(numeros.back()));
    };
    // The note imported, each field mistyped before its first save: the
    // record is built with the mistakes.
    Importar(*f, forma, [&] {
        for (const TCampoDaEntradaR50& c : CamposDaEntradaR50()) casos.at(c.Entrada).Digitar(casos.at(c.Entrada).Errado);
    });
    ASSERT_EQ(numeros.size(), 1u);
    for (const TCampoDaEntradaR50& c : CamposDaEntradaR50())
        EXPECT_EQ(registro(c.Registro), casos.at(c.Entrada).Errado) << c.Registro;
    // Each corrected on the saved entry and saved: the record follows.
    for (const TCampoDaEntradaR50& c : CamposDaEntradaR50()) {
        SCOPED_TRACE(c.Entrada);
        f->BtAlterar->Click();
        casos.at(c.Entrada).Digitar(casos.at(c.Entrada).Certo);
        f->BtGravar->Click();
        ASSERT_FALSE(dm.EmEdicao()) << dialogs->Shown().back().Text;
        EXPECT_EQ(registro(c.Registro), casos.at(c.Entrada).Certo);
    }
    // A series typed on the record's page apart from the entry's: the save
    // names both and writes nothing.
    f->BtAlterar->Click();
    f->PCEdicao->SetActivePage(f->tsDadosFiscais);
    digitar(f->FrameSintegraR50->edSerie, "3");
    dialogs->ExpectMessage("Série: a entrada tem " + nota.Serie + " e a página \"Dados Fiscais\" tem 3", ui::mrOk,
                           ui::mtError);
    f->BtGravar->Click();
    EXPECT_TRUE(dm.EmEdicao());
    f->BtDesistir->Click();
    ASSERT_FALSE(dm.EmEdicao());
    EXPECT_EQ(registro("SERIE"), nota.Serie);
    ui::Free(f);

    // The month's files: the entry as it is now.
    int ano, mes, dia;
    rtl::DecodeDate(rtl::Date(), ano, mes, dia);
    teste::ApuracaoICMSDoMes(*bd, ano, mes);
    EXPECT_EQ(Gerar(0, [&] { dialogs->ExpectMessage("Arquivo fiscal gerado com sucesso!", ui::mrOk, ui::mtInformation); }),
              "");
    const std::string sintegra =
        pasta + "/SINTEGRA_11222333000181_" + rtl::FormatDateTime("mmyyyy", rtl::Date()) + ".txt";
    ASSERT_TRUE(rtl::FileExists(sintegra));
    rtl::teste::GuardarAmostraArquivo("sintegra", rtl::ExtractFileName(sintegra), sintegra);
    int codigo = 0;
    std::string saida = teste::VerificarSintegra(sintegra, codigo);
    EXPECT_EQ(codigo, 0) << saida;
    char numero6[8];
    std::snprintf(numero6, sizeof numero6, "%06lld", nota.Numero % 1000000);
    int registros50 = 0;
    for (const std::string& l : LinhasTexto(rtl::ReadFileBytes(sintegra)))
        if (l.rfind("50", 0) == 0 && l.compare(2, 14, nota.CNPJ) == 0 && l.compare(45, 6, numero6) == 0) {
            ++registros50;
            EXPECT_EQ(l.substr(40, 2), "55") << l;
            EXPECT_EQ(rtl::Trim(l.substr(42, 3)), nota.Serie) << l;
        }
    EXPECT_GT(registros50, 0);
    const std::string chaveVersao = "efd_icms_ipi.versao_leiaute." + std::to_string(ano);
    if (ano > 2026)
        GravarConfiguracao(chaveVersao, TipoConfigTexto, rtl::Variant(std::string("0") + std::to_string(ano - 2006)), bd);
    int c100 = 0;
    for (const std::string& l : LinhasTexto(SPEDDoMes())) {
        const std::vector<std::string> c = Campos(l);
        if (c.size() > 8 && c[0] == "C100" && std::stoll(c[7]) == nota.Numero) {
            ++c100;
            EXPECT_EQ(c[4], "55") << l;
            EXPECT_EQ(c[6], nota.Serie) << l;
            EXPECT_EQ(c[8], nota.Chave) << l;
        }
    }
    EXPECT_EQ(c100, 1);
    LimparRegistrosMenu();
}

// ---- A month of purchases worked out by hand ----
// Suppliers' notes written element by element from the NF-e layout by this
// builder alone (none of the program's NF-e classes), each judged by xmllint
// against the official schema and signed by its supplier's certificate; the
// values every file must carry were worked out by hand, note by note.

// An item as the supplier's program writes it: the texts of its fields,
// empty where the note leaves the element out.
struct TItemAMao {
    const TProdutoLoja* Produto;
    const char* CFOP;
    const char* Unidade;
    const char* qCom;
    const char* vUnCom;
    const char* vProd;
    const char* vFrete = "";
    const char* vDesc = "";
    const char* CST = "00";  // 00, 10 or 40
    const char* vBC = "";
    const char* pICMS = "";
    const char* vICMS = "";
    const char* pMVAST = "";
    const char* vBCST = "";
    const char* pICMSST = "";
    const char* vICMSST = "";
    const char* vICMSDeson = "";
    const char* indDeduzDeson = "";  // "1": the relief taken off the price
    const char* pIPI = "";           // an industry's IPI on the item's value
    const char* vIPI = "";
};
struct TNotaAMao {
    const TFornecedor* Fornecedor;
    int Numero;
    const char* modFrete;
    std::vector<TItemAMao> Itens;
};

long long CentavosDoTexto(const std::string& v) { return v.empty() ? 0 : std::llround(std::stod(v) * 100); }
std::string ReaisDoXML(long long c) {
    char s[32];
    std::snprintf(s, sizeof s, "%lld.%02lld", c / 100, c % 100);
    return s;
}

// The access key of the layout: state, year and month, issuer, model,
// series, number, form of issue and code, and the check digit of the
// weights 2 to 9 from the right.
std::string ChaveDoLeiaute(const std::string& cUF, const std::string& cnpj, int numero, int codigo) {
    char k[64];
    std::snprintf(k, sizeof k, "%s%s%s55001%09d1%08d", cUF.c_str(), rtl::FormatDateTime("yymm", rtl::Date()).c_str(),
                  cnpj.c_str(), numero, codigo);
    int soma = 0, peso = 2;
    for (int i = static_cast<int>(std::strlen(k)) - 1; i >= 0; --i) {
        soma += (k[i] - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int dv = 11 - soma % 11;
    return std::string(k) + static_cast<char>('0' + (dv >= 10 ? 0 : dv));
}

std::string Elemento(const std::string& nome, const std::string& valor) {
    return valor.empty() ? std::string() : "<" + nome + ">" + valor + "</" + nome + ">";
}

// The nfeProc of the note: the NF-e as the layout orders its groups, with the
// authority's protocol.
std::string NotaDoLeiaute(const TNotaAMao& n) {
    const TFornecedor& f = *n.Fornecedor;
    const bool interna = std::string(f.UF) == "DF";
    const std::string cUF = interna ? "53" : "35";
    const std::string chave = ChaveDoLeiaute(cUF, f.CNPJ, n.Numero, 20000000 + n.Numero);
    const std::string hoje = rtl::FormatDateTime("yyyy-mm-dd", rtl::Date());
    std::string x = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe" + chave +
                    "\"><ide>" + Elemento("cUF", cUF) + Elemento("cNF", std::to_string(20000000 + n.Numero)) +
                    "<natOp>VENDA DE MERCADORIAS</natOp><mod>55</mod><serie>1</serie>" +
                    Elemento("nNF", std::to_string(n.Numero)) + Elemento("dhEmi", hoje + "T08:00:00-03:00") +
                    "<tpNF>1</tpNF>" + Elemento("idDest", interna ? "1" : "2") +
                    Elemento("cMunFG", std::to_string(f.cMun)) + "<tpImp>1</tpImp><tpEmis>1</tpEmis>" +
                    Elemento("cDV", chave.substr(43)) +
                    "<tpAmb>2</tpAmb><finNFe>1</finNFe><indFinal>0</indFinal><indPres>9</indPres><procEmi>0</procEmi>"
                    "<verProc>FATURADOR 7.2</verProc></ide><emit>" +
                    Elemento("CNPJ", f.CNPJ) + Elemento("xNome", f.Nome) +
                    "<enderEmit><xLgr>RUA DO COMERCIO</xLgr><nro>100</nro><xBairro>CENTRO</xBairro>" +
                    Elemento("cMun", std::to_string(f.cMun)) + Elemento("xMun", f.xMun) + Elemento("UF", f.UF) +
                    Elemento("CEP", interna ? "70040010" : "01310100") +
                    "<cPais>1058</cPais><xPais>BRASIL</xPais></enderEmit>" + Elemento("IE", f.IE) +
                    "<CRT>3</CRT></emit><dest><CNPJ>11222333000181</CNPJ><xNome>EMPRESA DEMONSTRACAO LTDA</xNome>"
                    "<enderDest><xLgr>SETOR COMERCIAL SUL</xLgr><nro>1</nro><xBairro>ASA SUL</xBairro><cMun>5300108"
                    "</cMun><xMun>Brasília</xMun><UF>DF</UF><CEP>70000000</CEP><cPais>1058</cPais><xPais>BRASIL</xPais>"
                    "</enderDest><indIEDest>1</indIEDest><IE>0741234500168</IE></dest>";
    long long vBC = 0, vICMS = 0, vDeson = 0, vBCST = 0, vST = 0, vProd = 0, vFrete = 0, vDesc = 0, vIPI = 0,
              deduzido = 0;
    int k = 0;
    for (const TItemAMao& i : n.Itens) {
        const TProdutoLoja& p = *i.Produto;
        x += "<det nItem=\"" + std::to_string(++k) + "\"><prod>" + Elemento("cProd", std::string("F-") + p.Codigo) +
             Elemento("cEAN", p.GTIN) + Elemento("xProd", p.Descricao) + Elemento("NCM", p.NCM) +
             Elemento("CFOP", i.CFOP) + Elemento("uCom", i.Unidade) + Elemento("qCom", i.qCom) +
             Elemento("vUnCom", i.vUnCom) + Elemento("vProd", i.vProd) + Elemento("cEANTrib", p.GTIN) +
             Elemento("uTrib", i.Unidade) + Elemento("qTrib", i.qCom) + Elemento("vUnTrib", i.vUnCom) +
             Elemento("vFrete", i.vFrete) + Elemento("vDesc", i.vDesc) + "<indTot>1</indTot></prod><imposto><ICMS>";
        const std::string cst = i.CST;
        x += "<ICMS" + cst + "><orig>0</orig>" + Elemento("CST", cst);
        if (cst != "40")
            x += "<modBC>3</modBC>" + Elemento("vBC", i.vBC) + Elemento("pICMS", i.pICMS) + Elemento("vICMS", i.vICMS);
        if (cst == "10")
            x += "<modBCST>4</modBCST>" + Elemento("pMVAST", i.pMVAST) + Elemento("vBCST", i.vBCST) +
                 Elemento("pICMSST", i.pICMSST) + Elemento("vICMSST", i.vICMSST);
        if (cst == "40")
            x += Elemento("vICMSDeson", i.vICMSDeson) + "<motDesICMS>9</motDesICMS>" +
                 Elemento("indDeduzDeson", i.indDeduzDeson);
        x += "</ICMS" + cst + "></ICMS>";
        // A distributor's note carries no IPI group; an industry's, its tax.
        if (*i.vIPI)
            x += "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST>" + Elemento("vBC", i.vProd) + Elemento("pIPI", i.pIPI) +
                 Elemento("vIPI", i.vIPI) + "</IPITrib></IPI>";
        x += "<PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS><COFINSNT><CST>07</CST></COFINSNT></COFINS></imposto>"
             "</det>";
        vBC += CentavosDoTexto(i.vBC);
        vICMS += CentavosDoTexto(i.vICMS);
        vDeson += CentavosDoTexto(i.vICMSDeson);
        if (std::string(i.indDeduzDeson) == "1") deduzido += CentavosDoTexto(i.vICMSDeson);
        vBCST += CentavosDoTexto(i.vBCST);
        vST += CentavosDoTexto(i.vICMSST);
        vProd += CentavosDoTexto(i.vProd);
        vFrete += CentavosDoTexto(i.vFrete);
        vDesc += CentavosDoTexto(i.vDesc);
        vIPI += CentavosDoTexto(i.vIPI);
    }
    const long long vNF = vProd + vFrete - vDesc + vST + vIPI - deduzido;
    const std::string zero = "0.00";
    x += "<total><ICMSTot>" + Elemento("vBC", ReaisDoXML(vBC)) + Elemento("vICMS", ReaisDoXML(vICMS)) +
         Elemento("vICMSDeson", ReaisDoXML(vDeson)) + Elemento("vFCP", zero) + Elemento("vBCST", ReaisDoXML(vBCST)) +
         Elemento("vST", ReaisDoXML(vST)) + Elemento("vFCPST", zero) + Elemento("vFCPSTRet", zero) +
         Elemento("vProd", ReaisDoXML(vProd)) + Elemento("vFrete", ReaisDoXML(vFrete)) + Elemento("vSeg", zero) +
         Elemento("vDesc", ReaisDoXML(vDesc)) + Elemento("vII", zero) + Elemento("vIPI", ReaisDoXML(vIPI)) +
         Elemento("vIPIDevol", zero) + Elemento("vPIS", zero) + Elemento("vCOFINS", zero) + Elemento("vOutro", zero) +
         Elemento("vNF", ReaisDoXML(vNF)) + "</ICMSTot></total><transp>" + Elemento("modFrete", n.modFrete);
    if (std::string(n.modFrete) == "0")
        x += "<transporta><CNPJ>99000723000158</CNPJ><xNome>TRANSPORTES BRASILIA LTDA</xNome><IE>0750000006140</IE>"
             "<xEnder>SIA TRECHO 3</xEnder><xMun>Brasília</xMun><UF>DF</UF></transporta>";
    x += "</transp><cobr><fat><nFat>" + std::to_string(n.Numero) + "</nFat>" + Elemento("vOrig", ReaisDoXML(vNF)) +
         "<vDesc>0.00</vDesc>" + Elemento("vLiq", ReaisDoXML(vNF)) + "</fat><dup><nDup>001</nDup>" +
         Elemento("dVenc", rtl::FormatDateTime("yyyy-mm-dd", rtl::IncDay(rtl::Date(), 30))) +
         Elemento("vDup", ReaisDoXML(vNF)) + "</dup></cobr><pag><detPag><tPag>15</tPag>" +
         Elemento("vPag", ReaisDoXML(vNF)) + "</detPag></pag></infNFe></NFe>";
    return "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + x +
           "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>DF_NFE_4.00</verAplic>" +
           Elemento("chNFe", chave) + Elemento("dhRecbto", hoje + "T08:05:00-03:00") +
           "<nProt>353260000000001</nProt><digVal>x</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e"
           "</xMotivo></infProt></protNFe></nfeProc>";
}

// xmllint's words on the text against the official schema of nfeProc
// ("" where it validates).
std::string RecusaDoEsquema(const std::string& pasta, const std::string& texto) {
    const std::string arquivo = pasta + "/esquema.xml", saida = pasta + "/esquema.txt";
    rtl::WriteFileBytes(arquivo, texto);
    const std::string comando = "xmllint --noout --schema '" + std::string(QUARV_DATA_DIR) +
                                "/schemas/nfe/PL_010b_V1.30/procNFe_v4.00.xsd' '" + arquivo + "' > '" + saida +
                                "' 2>&1";
    return std::system(comando.c_str()) == 0 ? std::string() : rtl::ReadFileBytes(saida);
}

// A SPED value or a Sintegra field as its cents, written back with two
// decimals.
std::string Reais(long long c) {
    char s[32];
    std::snprintf(s, sizeof s, "%lld,%02lld", c / 100, c % 100);
    return s;
}
std::string ReaisDoSPED(const std::string& v) { return Reais(CentavosSPED(v)); }
std::string ReaisFixos(const std::string& linha, size_t inicio, size_t tamanho) {
    return Reais(Fixo(linha, inicio, tamanho));
}

// Notes of the layout imported through the entry window.
class ComprasDoLeiaute : public EntradasNFe {
protected:
    // The note written, judged by xmllint, signed by its supplier, kept as a
    // sample and imported.
    void ImportarDoLeiaute(TFormCompras& f, const TNotaAMao& n) {
        SCOPED_TRACE(n.Numero);
        TForma forma;
        forma.Texto = teste::Reassinar(NotaDoLeiaute(n), Certificado(*n.Fornecedor));
        if (forma.Texto.rfind("<?xml", 0) == 0) forma.Texto = forma.Texto.substr(forma.Texto.find("?>") + 2);
        ASSERT_EQ(RecusaDoEsquema(pasta, forma.Texto), "");
        const std::string arquivo = "nota-" + std::to_string(n.Numero) + ".xml";
        forma.Arquivo = arquivo.c_str();
        for (const TItemAMao& i : n.Itens) {
            forma.Produto.push_back(i.Produto->Codigo);
            forma.Fator.push_back(0);
        }
        rtl::teste::GuardarAmostra("compras-do-leiaute", ArquivoBase() + "-" + arquivo, forma.Texto);
        Importar(f, forma);
    }
};

class ComprasDoMes : public ComprasDoLeiaute {
protected:
    std::string ArquivoBase() const override { return "compras-do-mes.fdb"; }
};

// Seven purchases of a shop of commerce in Brasília that credits its ICMS,
// imported through the entry window from the menu and saved; the month's
// Sintegra and SPED Fiscal made in the fiscal-files dialog. By hand:
// - 7301, relief deducted: 10 oils at 102,00, exempt, 183,60 of relieved
//   ICMS off the price: the note is 836,40, and so is its record 50 and its
//   C190 (C170 keeps 1.020,00 with its VL_ABAT_NT); a unit costs 83,64.
// - 7302, relief kept in the price: 4 sugars at 255,00 with 61,20 relieved,
//   not deducted: 1.020,00 everywhere, no abatement; a unit costs 255,00.
// - 7303, ST from São Paulo: 10 coffees at 20,00, own ICMS 12 % (24,00), ST
//   18 % of 280,00 less it (26,40): 226,40, CST 060 and CFOP 2403, nothing
//   credited (C170 and C190 keep the note's own rate, 12, without a base);
//   a unit costs 22,64.
// - 7304, an industry's IPI: 100 screws at 1,35, ICMS 18 % (24,30), IPI
//   10 % (13,50): 148,50; the ICMS credited, the IPI a retailer does not
//   recover kept in the cost: (135,00 + 13,50 - 24,30) / 100 = 1,242.
// - 7305, a discount on one item: 20 beans at 7,90 less 16,00 (ICMS 18 % of
//   142,00, 25,56) and 10 milks at 4,60 (ICMS 8,28): 188,00; the beans cost
//   (142,00 - 25,56) / 20 = 5,822, the milks (46,00 - 8,28) / 10 = 3,772.
// - 7306, freight by the issuer (mode 0): 16 rices at 25,50 and 32,00 of
//   freight, ICMS 18 % of 440,00 (79,20): 440,00, IND_FRT 0, the freight
//   in a record 54 of its own (item 991); a unit costs (440,00 - 79,20) /
//   16 = 22,55.
// - 7307, a supplier registered before without an address: 40 metres of
//   cloth at 12,25, ICMS 18 % (88,20), entered at 1102 as its note is of
//   Brasília: both files refuse the month naming it, and once its address
//   is completed its records are written; a metre costs (490,00 - 88,20) /
//   40 = 10,045.
// The month's ICMS credits: 24,30 + 25,56 + 8,28 + 79,20 + 88,20 = 225,54.
TEST_F(ComprasDoMes, EachPurchaseOfTheMonthIsDeclaredAndCostedAsWorkedOutByHand) {
    Loja();
    const TFornecedor &f1 = fornecedores[0], &f2 = fornecedores[1], &f3 = fornecedores[2], &f5 = fornecedores[4],
                      &sp = fornecedores[5];
    const std::vector<TNotaAMao> notas = {
        {&f2, 7301, "9",
         {{.Produto = &produtos[2], .CFOP = "5102", .Unidade = "UN", .qCom = "10.0000", .vUnCom = "102.00",
           .vProd = "1020.00", .CST = "40", .vICMSDeson = "183.60", .indDeduzDeson = "1"}}},
        {&f1, 7302, "9",
         {{.Produto = &produtos[7], .CFOP = "5102", .Unidade = "UN", .qCom = "4.0000", .vUnCom = "255.00",
           .vProd = "1020.00", .CST = "40", .vICMSDeson = "61.20", .indDeduzDeson = "0"}}},
        {&sp, 7303, "9",
         {{.Produto = &produtos[6], .CFOP = "6403", .Unidade = "UN", .qCom = "10.0000", .vUnCom = "20.00",
           .vProd = "200.00", .CST = "10", .vBC = "200.00", .pICMS = "12.00", .vICMS = "24.00", .pMVAST = "40.00",
           .vBCST = "280.00", .pICMSST = "18.00", .vICMSST = "26.40"}}},
        {&f5, 7304, "9",
         {{.Produto = &produtos[5], .CFOP = "5101", .Unidade = "UN", .qCom = "100.0000", .vUnCom = "1.35",
           .vProd = "135.00", .vBC = "135.00", .pICMS = "18.00", .vICMS = "24.30", .pIPI = "10.00", .vIPI = "13.50"}}},
        {&f2, 7305, "9",
         {{.Produto = &produtos[1], .CFOP = "5102", .Unidade = "UN", .qCom = "20.0000", .vUnCom = "7.90",
           .vProd = "158.00", .vDesc = "16.00", .vBC = "142.00", .pICMS = "18.00", .vICMS = "25.56"},
          {.Produto = &produtos[9], .CFOP = "5102", .Unidade = "UN", .qCom = "10.0000", .vUnCom = "4.60",
           .vProd = "46.00", .vBC = "46.00", .pICMS = "18.00", .vICMS = "8.28"}}},
        {&f1, 7306, "0",
         {{.Produto = &produtos[0], .CFOP = "5102", .Unidade = "UN", .qCom = "16.0000", .vUnCom = "25.50",
           .vProd = "408.00", .vFrete = "32.00", .vBC = "440.00", .pICMS = "18.00", .vICMS = "79.20"}}},
        {&f3, 7307, "9",
         {{.Produto = &produtos[8], .CFOP = "5102", .Unidade = "MT", .qCom = "40.0000", .vUnCom = "12.25",
           .vProd = "490.00", .vBC = "490.00", .pICMS = "18.00", .vICMS = "88.20"}}},
    };
    // What each file must carry of each note, by hand (values in reais):
    // record 50 by CFOP: total, base, ICMS, exempt, other; each record 54:
    // CFOP, CST, value, discount, ICMS base, ST base, IPI; C100: VL_DOC,
    // VL_DESC, VL_ABAT_NT, IND_FRT, VL_FRT, VL_BC_ICMS, VL_ICMS, VL_IPI; each C170:
    // CST, CFOP, VL_ITEM, VL_DESC, VL_BC_ICMS, ALIQ_ICMS, VL_ICMS,
    // VL_BC_ICMS_ST, ALIQ_ST, VL_ICMS_ST, VL_IPI, VL_ABAT_NT; each C190: CST,
    // CFOP, rate, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST,
    // VL_IPI; each product's cost (PCUSTOR).
    struct TEsperado {
        std::vector<std::string> R50, R54;
        std::string C100;
        std::vector<std::string> C170, C190;
        std::vector<std::pair<const char*, const char*>> Custos;
    };
    const std::vector<TEsperado> esperados = {
        {{"1102 836,40 0,00 0,00 836,40 0,00"},
         {"1102 040 1020,00 183,60 0,00 0,00 0,00"},
         "836,40 0,00 183,60 9 0,00 0,00 0,00 0,00",
         {"040 1102 1020,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 183,60"},
         {"040 1102 0,00 836,40 0,00 0,00 0,00 0,00 0,00"},
         {{"E03", "83.64"}}},
        {{"1102 1020,00 0,00 0,00 1020,00 0,00"},
         {"1102 040 1020,00 0,00 0,00 0,00 0,00"},
         "1020,00 0,00 0,00 9 0,00 0,00 0,00 0,00",
         {"040 1102 1020,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00"},
         {"040 1102 0,00 1020,00 0,00 0,00 0,00 0,00 0,00"},
         {{"E08", "255"}}},
        {{"2403 226,40 0,00 0,00 0,00 226,40"},
         {"2403 060 200,00 0,00 0,00 280,00 0,00"},
         "226,40 0,00 0,00 9 0,00 0,00 0,00 0,00",
         {"060 2403 200,00 0,00 0,00 12,00 0,00 280,00 18,00 26,40 0,00 0,00"},
         {"060 2403 12,00 226,40 0,00 0,00 280,00 26,40 0,00"},
         {{"E07", "22.64"}}},
        {{"1102 148,50 135,00 24,30 0,00 13,50"},
         {"1102 000 135,00 0,00 135,00 0,00 13,50"},
         "148,50 0,00 0,00 9 0,00 135,00 24,30 13,50",
         {"000 1102 135,00 0,00 135,00 18,00 24,30 0,00 0,00 0,00 13,50 0,00"},
         {"000 1102 18,00 148,50 135,00 24,30 0,00 0,00 13,50"},
         {{"E06", "1.242"}}},
        {{"1102 188,00 188,00 33,84 0,00 0,00"},
         {"1102 000 158,00 16,00 142,00 0,00 0,00", "1102 000 46,00 0,00 46,00 0,00 0,00"},
         "188,00 16,00 0,00 9 0,00 188,00 33,84 0,00",
         {"000 1102 158,00 16,00 142,00 18,00 25,56 0,00 0,00 0,00 0,00 0,00",
          "000 1102 46,00 0,00 46,00 18,00 8,28 0,00 0,00 0,00 0,00 0,00"},
         {"000 1102 18,00 188,00 188,00 33,84 0,00 0,00 0,00"},
         {{"E02", "5.822"}, {"E10", "3.772"}}},
        {{"1102 440,00 440,00 79,20 0,00 0,00"},
         {"1102 000 408,00 0,00 440,00 0,00 0,00", "0000 000 32,00 0,00 0,00 0,00 0,00"},
         "440,00 0,00 0,00 0 32,00 440,00 79,20 0,00",
         {"000 1102 408,00 0,00 440,00 18,00 79,20 0,00 0,00 0,00 0,00 0,00"},
         {"000 1102 18,00 440,00 440,00 79,20 0,00 0,00 0,00"},
         {{"E01", "22.55"}}},
        {{"1102 490,00 490,00 88,20 0,00 0,00"},
         {"1102 000 490,00 0,00 490,00 0,00 0,00"},
         "490,00 0,00 0,00 9 0,00 490,00 88,20 0,00",
         {"000 1102 490,00 0,00 490,00 18,00 88,20 0,00 0,00 0,00 0,00 0,00"},
         {"000 1102 18,00 490,00 490,00 88,20 0,00 0,00 0,00"},
         {{"E09", "10.045"}}},
    };
    // Debits, credits, balance to carry (E110), by hand.
    const std::string e110 = "0,00 225,54 0,00 0,00 225,54";
    ASSERT_EQ(notas.size(), esperados.size());

    auto* f = JanelaEntradas();
    ASSERT_NE(f, nullptr);
    // The supplier of cloth, registered without an address by an older
    // version (the people window asks for one): its name, CNPJ and state
    // registration alone.
    const std::string fornecedorSemEndereco = "9002";
    Executar(*bd, {"update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, CPF_CNPJ, RG_IE, SITUACAO) values (9002, '" +
                       std::string(f3.Nome) + "', '" + FormatarCPFCNPJ(f3.CNPJ) + "', '" + f3.IE +
                       "', 0) matching (CODIGO)",
                   "update or insert into FORNECEDORES (CODIGO) values (9002) matching (CODIGO)"});
    for (const TNotaAMao& n : notas) ImportarDoLeiaute(*f, n);
    ASSERT_EQ(numeros.size(), notas.size());
    ui::Free(f);
    int ano, mes, dia;
    rtl::DecodeDate(rtl::Date(), ano, mes, dia);
    teste::ApuracaoICMSDoMes(*bd, ano, mes);
    if (ano > 2026)
        GravarConfiguracao("efd_icms_ipi.versao_leiaute." + std::to_string(ano), TipoConfigTexto,
                           rtl::Variant(std::string("0") + std::to_string(ano - 2006)), bd);

    // The supplier without an address: each file stops naming it.
    const std::string falta = "Participante " + fornecedorSemEndereco + " - " + std::string(f3.Nome) + " (nota fiscal 7307, modelo 55, série 1)"
                              ": falta o endereço com a UF, que o registro 50 do Sintegra exige de um participante.";
    EXPECT_NE(Gerar(0, [] {}).find(falta), std::string::npos);
    const std::string sintegra =
        pasta + "/SINTEGRA_11222333000181_" + rtl::FormatDateTime("mmyyyy", rtl::Date()) + ".txt";
    EXPECT_FALSE(rtl::FileExists(sintegra));
    const std::string erroSPED = Gerar(1, [&] {
        if (mes == 2) dialogs->ExpectMessage("passou a considerar os itens inativos no inventário", ui::mrOk);
    });
    EXPECT_NE(erroSPED.find("Participante " + fornecedorSemEndereco + " - " + std::string(f3.Nome)), std::string::npos)
        << erroSPED;
    EXPECT_NE(erroSPED.find("o endereço com o município"), std::string::npos) << erroSPED;
    // Its address completed in the people window, the files are written.
    menu->Executar("Pessoas1");
    ui::Application().ProcessMessages();
    {
        auto* p = ui::Screen().FindForm<TFormContatos>();
        ASSERT_NE(p, nullptr);
        TDMContatos& pessoas = p->DM();
        ASSERT_TRUE(pessoas.Localizar("CODIGO", fornecedorSemEndereco));
        p->BtAlterar->Click();
        db::TDataSet& endereco = pessoas.dstPessoaEndereco;
        if (!db::InEditModes(endereco.State())) endereco.Append();
        endereco.FieldByName("LOGRADOURO")->SetAsString("QUADRA 5");
        endereco.FieldByName("NUMERO")->SetAsString("10");
        endereco.FieldByName("BAIRRO")->SetAsString("CENTRO");
        endereco.FieldByName("CEP")->SetAsString("70.040-010");
        endereco.FieldByName("CIDADE")->SetAsInteger(CodigoCidade("Brasília", "DF", bd));
        p->BtGravar->Click();
        ASSERT_EQ(pessoas.TabelaPrincipal.State(), db::TDataSetState::dsBrowse) << dialogs->Shown().back().Text;
        ui::Free(p);
    }
    ASSERT_EQ(Valor(*bd, "select count(*) from PESSOAS P join ENDERECOS E on E.ID = P.ENDERECO where P.CODIGO = 9002"),
              "1");
    EXPECT_EQ(Gerar(0, [&] { dialogs->ExpectMessage("Arquivo fiscal gerado com sucesso!", ui::mrOk, ui::mtInformation); }),
              "");
    ASSERT_TRUE(rtl::FileExists(sintegra));
    const std::string bytesSintegra = rtl::ReadFileBytes(sintegra);
    rtl::teste::GuardarAmostra("sintegra", "compras-do-mes-" + rtl::ExtractFileName(sintegra), bytesSintegra);
    int codigo = 0;
    const std::string saida = teste::VerificarSintegra(sintegra, codigo);
    EXPECT_EQ(codigo, 0) << saida;
    const std::vector<std::string> linhasSintegra = LinhasTexto(bytesSintegra);
    const std::vector<std::string> linhasSPED = LinhasTexto(SPEDDoMes());

    for (size_t e = 0; e < notas.size(); ++e) {
        const TNotaAMao& n = notas[e];
        const TEsperado& x = esperados[e];
        SCOPED_TRACE(n.Numero);
        char numero6[8];
        std::snprintf(numero6, sizeof numero6, "%06d", n.Numero);
        std::vector<std::string> r50, r54;
        for (const std::string& l : linhasSintegra) {
            if (l.rfind("50", 0) == 0 && l.compare(2, 14, n.Fornecedor->CNPJ) == 0 && l.compare(45, 6, numero6) == 0)
                r50.push_back(l.substr(51, 4) + " " + ReaisFixos(l, 57, 13) + " " + ReaisFixos(l, 70, 13) + " " +
                              ReaisFixos(l, 83, 13) + " " + ReaisFixos(l, 96, 13) + " " + ReaisFixos(l, 109, 13));
            if (l.rfind("54", 0) == 0 && l.compare(2, 14, n.Fornecedor->CNPJ) == 0 && l.compare(21, 6, numero6) == 0)
                r54.push_back(l.substr(27, 4) + " " + l.substr(31, 3) + " " + ReaisFixos(l, 63, 12) + " " +
                              ReaisFixos(l, 75, 12) + " " + ReaisFixos(l, 87, 12) + " " + ReaisFixos(l, 99, 12) + " " +
                              ReaisFixos(l, 111, 12));
        }
        EXPECT_EQ(r50, x.R50);
        EXPECT_EQ(r54, x.R54);
        std::string c100;
        std::vector<std::string> c170, c190;
        bool dela = false;
        for (const std::string& l : linhasSPED) {
            const std::vector<std::string> d = Campos(l);
            if (d[0] == "C100") {
                dela = d.size() > 8 && d[1] == "0" && std::stoll(d[7]) == n.Numero && d[8].substr(6, 14) == n.Fornecedor->CNPJ;
                if (dela)
                    c100 = ReaisDoSPED(d[11]) + " " + ReaisDoSPED(d[13]) + " " + ReaisDoSPED(d[14]) + " " + d[16] + " " + ReaisDoSPED(d[17]) +
                           " " + ReaisDoSPED(d[20]) + " " + ReaisDoSPED(d[21]) + " " + ReaisDoSPED(d[24]);
            } else if (dela && d[0] == "C170") {
                c170.push_back(d[9] + " " + d[10] + " " + ReaisDoSPED(d[6]) + " " + ReaisDoSPED(d[7]) + " " +
                               ReaisDoSPED(d[12]) + " " + ReaisDoSPED(d[13]) + " " + ReaisDoSPED(d[14]) + " " +
                               ReaisDoSPED(d[15]) + " " + ReaisDoSPED(d[16]) + " " + ReaisDoSPED(d[17]) + " " +
                               ReaisDoSPED(d[23]) + " " + ReaisDoSPED(d.size() > 37 ? d[37] : ""));
            } else if (dela && d[0] == "C190") {
                c190.push_back(d[1] + " " + d[2] + " " + ReaisDoSPED(d[3]) + " " + ReaisDoSPED(d[4]) + " " +
                               ReaisDoSPED(d[5]) + " " + ReaisDoSPED(d[6]) + " " + ReaisDoSPED(d[7]) + " " +
                               ReaisDoSPED(d[8]) + " " + ReaisDoSPED(d[10]));
            } else if (d[0] != "C110" && d[0] != "C113" && d[0] != "C195" && d[0] != "C197") {
                dela = false;
            }
        }
        EXPECT_EQ(c100, x.C100);
        EXPECT_EQ(c170, x.C170);
        EXPECT_EQ(c190, x.C190);
        for (const auto& [produto, custo] : x.Custos)
            EXPECT_EQ(Valor(*bd, std::string("select cast(PCUSTOR as numeric(18,4)) from PRODUTOS where CODIGO = '") +
                                     produto + "'"),
                      rtl::StringReplace(custo, ".", ",", rtl::rfReplaceAll))
                << produto;
    }
    std::string apuracao;
    for (const std::string& l : linhasSPED)
        if (const std::vector<std::string> d = Campos(l); d[0] == "E110")
            apuracao = ReaisDoSPED(d[1]) + " " + ReaisDoSPED(d[5]) + " " + ReaisDoSPED(d[9]) + " " +
                       ReaisDoSPED(d[12]) + " " + ReaisDoSPED(d[13]);
    EXPECT_EQ(apuracao, e110) << "VL_TOT_DEBITOS, VL_TOT_CREDITOS, VL_SLD_CREDOR_ANT, VL_ICMS_RECOLHER, "
                                 "VL_SLD_CREDOR_TRANSPORTAR";
    LimparRegistrosMenu();
}

class InventarioDoMes : public ComprasDoLeiaute {
protected:
    std::string ArquivoBase() const override { return "inventario-do-mes.fdb"; }
};

// A monthly inventory outside February, chosen in the SPED Fiscal page of the
// fiscal-files dialog: this month's (March's when this is February), dated
// its last day. Two purchases imported through the entry window: 10 rices
// at 25,50 with ICMS 18 % (45,90), costing 20,91 (209,10 in all), and 100
// screws at 1,35 with ICMS 24,30 and IPI 13,50, costing 1,242 (124,20): the
// month's SPED Fiscal declares them in its block H (333,30), and its Sintegra
// in records 74 of that date, line by line as block H, each with its record
// 75.
TEST_F(InventarioDoMes, AMonthlyInventoryOutsideFebruaryIsInSintegrasRecords74AsInBlockH) {
    Loja();
    const TFornecedor &f1 = fornecedores[0], &f5 = fornecedores[4];
    const std::vector<TNotaAMao> notas = {
        {&f1, 7401, "9",
         {{.Produto = &produtos[0], .CFOP = "5102", .Unidade = "UN", .qCom = "10.0000", .vUnCom = "25.50",
           .vProd = "255.00", .vBC = "255.00", .pICMS = "18.00", .vICMS = "45.90"}}},
        {&f5, 7402, "9",
         {{.Produto = &produtos[5], .CFOP = "5101", .Unidade = "UN", .qCom = "100.0000", .vUnCom = "1.35",
           .vProd = "135.00", .vBC = "135.00", .pICMS = "18.00", .vICMS = "24.30", .pIPI = "10.00", .vIPI = "13.50"}}},
    };
    auto* f = JanelaEntradas();
    ASSERT_NE(f, nullptr);
    for (const TNotaAMao& n : notas) ImportarDoLeiaute(*f, n);
    ASSERT_EQ(numeros.size(), notas.size());
    ui::Free(f);

    // The month, from the test's own clock.
    int ano, mes, dia;
    rtl::DecodeDate(rtl::Date(), ano, mes, dia);
    const rtl::TDateTime primeiro = rtl::IncMonth(rtl::EncodeDate(ano, mes, 1), mes == 2 ? 1 : 0);
    const rtl::TDateTime ultimo = rtl::IncMonth(primeiro, 1) - 1;
    rtl::DecodeDate(primeiro, ano, mes, dia);
    ASSERT_NE(mes, 2);
    teste::ApuracaoICMSDoMes(*bd, ano, mes);
    if (ano > 2026)
        GravarConfiguracao("efd_icms_ipi.versao_leiaute." + std::to_string(ano), TipoConfigTexto,
                           rtl::Variant(std::string("0") + std::to_string(ano - 2006)), bd);
    auto sucesso = [&] { dialogs->ExpectMessage("Arquivo fiscal gerado com sucesso!", ui::mrOk, ui::mtInformation); };
    ASSERT_EQ(Gerar(1,
                    [&] {
                        dialogs->ExpectMessage("passou a considerar os itens inativos no inventário", ui::mrOk);
                        sucesso();
                    },
                    primeiro,
                    [](TdlgArquivosFiscais& d) {
                        TFrameSPEDFiscal0000& s = *d.FrameSPEDFiscal0000;
                        s.chkInventario->SetChecked(true);
                        s.cbTipoInventario->UserSelect(0);
                        ASSERT_EQ(s.GetTipoInventario(), 0) << "Mensal";
                        ASSERT_EQ(s.GetMotivoInventario(), "01");
                    }),
              "");
    const std::string sped = pasta + "/SPEDFISCAL_11222333000181_" + rtl::FormatDateTime("yyyymm", primeiro) + ".txt";
    const std::string bytesSPED = rtl::ReadFileBytes(sped);
    rtl::teste::GuardarAmostra("sped", "inventario-mensal-" + rtl::ExtractFileName(sped), bytesSPED);
    int codigo = 0;
    std::string saida = teste::VerificarSPED(sped, codigo);
    EXPECT_EQ(codigo, 0) << saida;
    // The Sintegra of the month, the dialog's inventory as the SPED Fiscal
    // page keeps it.
    ASSERT_EQ(Gerar(0, sucesso, primeiro), "");
    const std::string sintegra = pasta + "/SINTEGRA_11222333000181_" + rtl::FormatDateTime("mmyyyy", primeiro) + ".txt";
    const std::string bytesSintegra = rtl::ReadFileBytes(sintegra);
    rtl::teste::GuardarAmostra("sintegra", "inventario-mensal-" + rtl::ExtractFileName(sintegra), bytesSintegra);
    saida = teste::VerificarSintegra(sintegra, codigo);
    EXPECT_EQ(codigo, 0) << saida;

    // Block H: one inventory, of the month's last day, at the end of the
    // period; its lines by hand.
    std::vector<std::string> h005, h010;
    for (const std::string& l : LinhasTexto(bytesSPED)) {
        const std::vector<std::string> c = Campos(l);
        if (c[0] == "H005") h005.push_back(c[1] + " " + ReaisDoSPED(c[2]) + " " + c[3]);
        if (c[0] == "H010")
            h010.push_back(c[1] + " " + std::to_string(std::llround(std::stod(rtl::StringReplace(c[3], ",", ".",
                                                                                                 rtl::rfReplaceAll)) *
                                                                    1000)) +
                           " " + ReaisDoSPED(c[5]) + " " + c[6] + " " + c[7]);
    }
    EXPECT_EQ(h005, std::vector<std::string>{rtl::FormatDateTime("ddmmyyyy", ultimo) + " 333,30 01"});
    EXPECT_EQ(h010, (std::vector<std::string>{"E01 10000 209,10 0 ", "E06 100000 124,20 0 "}));
    // Records 74, of that date, line by line as block H: the product, the
    // quantity, the value, the shop's own in its hands (possession 1, no
    // other party, the company's state).
    std::vector<std::string> r74;
    std::set<std::string> produtos75;
    for (const std::string& l : LinhasTexto(bytesSintegra)) {
        if (l.rfind("75", 0) == 0) produtos75.insert(rtl::Trim(l.substr(18, 14)));
        if (l.rfind("74", 0) != 0) continue;
        EXPECT_EQ(l.substr(2, 8), rtl::FormatDateTime("yyyymmdd", ultimo)) << l;
        EXPECT_EQ(l.substr(50, 1) + l.substr(51, 14) + l.substr(79, 2), "100000000000000DF") << l;
        r74.push_back(rtl::Trim(l.substr(10, 14)) + " " + std::to_string(std::stoll(l.substr(24, 13))) + " " +
                      ReaisFixos(l, 38, 13) + " 0 ");
    }
    EXPECT_EQ(r74, h010);
    for (const char* p : {"E01", "E06"}) EXPECT_TRUE(produtos75.count(p)) << p << ": its record 75";
    LimparRegistrosMenu();
}

}  // namespace
