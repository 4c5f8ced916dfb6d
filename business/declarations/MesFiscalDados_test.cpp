// The fixture month of the tax-file tests (MesFiscalTeste.h), entered into
// the test database. Also compiled into the test programs of the
// libraries that write tax files from it.
#include "business/declarations/MesFiscalTeste.h"
#include "business/declarations/ApuracaoICMSDados.h"
#include "business/declarations/ApuracaoIPIDados.h"
#include "business/declarations/CupomFiscal.h"
#include "business/declarations/CupomFiscalDados.h"
#include "business/declarations/ReducaoZ.h"
#include "business/declarations/ReducaoZDados.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "business/declarations/CamposDelimitados.h"
#include "business/invoices/CFOPDados.h"
#include "business/invoices/NotaFiscalDados.h"
#include "business/products/ProdutosDados.h"
#include "business/purchases/DadosCompras.h"
#include "business/purchases/UnitCompras.h"
#include "business/sales/VendasDados.h"
#include "business/sales/VendasTeste.h"
#include "business/tax/ImpFiscaisDados.h"
#include "business/tax/ModeloDF.h"
#include "business/tax/UnitImpFiscais.h"
#include "common/BaseTesteParametros.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/PastasTeste.h"
#include "common/Usuario.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "business/transport/ConhecimentoDados.h"
#include "framework/CadastroTeste.h"
#include "framework/UnitMCadastro.h"
#include "framework/VariantesTeste.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FlagGuard.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "registers/CidadesDados.h"
#include "registers/ContatosDados.h"
#include "registers/ProfissionaisDados.h"

using namespace quarv;
using rtl::Currency;
using rtl::EncodeDate;
using rtl::TDateTime;

namespace quarv::teste {

// The closing bar is part of the searched prefix, so "C100" finds "|C100|..." and leaves
// "|C1001|..." out. The lines keep their order in the text, and a text without the record gives an
// empty vector.
std::vector<std::string> LinhasDoRegistro(const std::string& Texto, const char* Registro) {
    std::vector<std::string> r;
    const std::string inicio = std::string("|") + Registro + "|";
    for (const std::string& l : rtl::SplitString(Texto, "\r\n"))
        if (l.rfind(inicio, 0) == 0) r.push_back(l);
    return r;
}

namespace {

// The same CNPJ stands as bare digits in the access keys that NotaDaVenda, NovoCTeEmitido and
// DevolucaoDeClienteEmitida build. A change here has to be made there too, or the keys name
// another issuer than PARAMETROS.
const char* const cnpjEmpresa = "12.345.678/0001-95";

// The fixture tables hold money as text with a decimal point, such as "18.00", and this turns it
// into Currency where a field or a purchase item takes it.
Currency Reais(const char* valor) { return Currency::FromDouble(rtl::TextToNumber(valor)); }

// The small registers a user sets up before the first document: section,
// unit, client class, terms, the seller, the tax rules and the company's
// settings for sales, purchases and notes.
void CadastrosBasicos(db::TIBDatabase& bd) {
    // The codes entered here are fixed numbers the rest of the month relies on: section 1, unit
    // UN, client class 1, terms 1 (cash) and 2 (two instalments, at one and two months), tax rules
    // 1 and 2, person 501. "Update or insert" lets the statements run on a base that already has
    // the rows; the PARAMETROS line is a plain update, so company 1 must exist beforehand.
    Executar(bd, {
        "update PARAMETROS set TIPOCOMI = 'F', LANCCOMPAG = 'N', RECAUTOGEN = 1, AVISOESTBAIXO = 'N', "
        "DECFIXOPVENDA = 2, FPV_PADRAO = 1, FPP_PADRAO = 5, PADTIPOSAIDA = 'V', ALTERACOMI = 'N', IMPCOMP = 'N', "
        "LANCAR_COMPRAS_CPAGAR = 'S', ATUITEXC = 'N' where EMPRESA = 1",
        "update or insert into SECOES (CODIGO, DESCRICAO) values (1, 'MERCEARIA') matching (CODIGO)",
        "update or insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('UN', 'UNIDADE', 1) matching (UNIDADE)",
        "update or insert into CLASSESCLI (CODIGO, DESCRICAO) values (1, 'VAREJO') matching (CODIGO)",
        "update or insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA, QTPARC, IGUAIS, COMISSAO_RELATIVA) values "
        "(1, 'A VISTA', 'V  ', 0, 'S', 100) matching (CODIGO)",
        "update or insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA, QTPARC, IGUAIS, COMISSAO_RELATIVA) values "
        "(2, '30/60', 'P  ', 2, 'S', 100) matching (CODIGO)",
        "update or insert into ITPRAZO (CODIGO, PARCELA, MESES, DIAS) values (2, 1, 1, 0) matching (CODIGO, PARCELA)",
        "update or insert into ITPRAZO (CODIGO, PARCELA, MESES, DIAS) values (2, 2, 2, 0) matching (CODIGO, PARCELA)",
        "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (501, 'VENDEDOR MARCOS', 0) "
        "matching (CODIGO)",
        "update or insert into FUNCIONARIOS (CODIGO, MATRICULA, VENDEDOR, USUARIO, MASTER) values "
        "(501, 'MARCOS', 'S', 'S', 1) matching (CODIGO)",
        // In the company's state 20 %; to another state the interstate 12 %.
        "update or insert into TRIBUTACOES (CODIGO, INCIDENCIA, ICMS_ORIGEM, ICMS_TIPO, ALIQUOTA) values "
        "(1, '1', '0', '00', 20) matching (CODIGO)",
        "update or insert into TRIBUTACOES (CODIGO, INCIDENCIA, ICMS_ORIGEM, ICMS_TIPO, ALIQUOTA) values "
        "(2, '1', '0', '00', 12) matching (CODIGO)",
        "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('impostos.pis', 3, '1,65', '0') "
        "matching (NOME)",
        "update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('impostos.cofins', 3, '7,6', '0') "
        "matching (NOME)",
        "update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('produtos.consultar_gtin_automatico', 1, '0') "
        "matching (NOME)",
    });
}

// Filled by position from literals in EntrarMes and ConsumoETransporte, so a new field belongs at
// the end or in each of those lists.
struct TPessoaMes {
    const char* Nome;
    char Tipo;           // 'J' or 'F'
    const char* Documento;
    // It has to point to text even when there is no registration: NovaPessoa reads its first
    // character to choose, which a null pointer would not survive.
    const char* IE;      // empty: not a contributor
    const char* Rua;
    const char* Bairro;
    const char* CEP;
    const char* Cidade;
    const char* UF;
    // True switches the person from client to supplier. False leaves the client flags as Novo sets
    // them and fills the client's class and limit instead.
    bool Fornecedor;
};

// The person goes through the contacts module and not through SQL, so the module's own checks and
// defaults apply as they do for a user. A refused save throws with the person's name, which stops
// the month at its cause instead of at a later document.
int NovaPessoa(db::TIBDatabase& bd, const TPessoaMes& p) {
    auto dm = NovoModulo<TDMContatos>(bd);
    dm->Novo();
    db::TDataSet& t = dm->TabelaPrincipal;
    t.FieldByName("NOME_RAZAOSOCIAL")->SetAsString(p.Nome);
    t.FieldByName("TIPO_PESSOA")->SetAsString(std::string(1, p.Tipo));
    t.FieldByName("CPF_CNPJ")->SetAsString(p.Documento);
    if (p.Fornecedor) {
        t.FieldByName("CLIENTE")->SetAsInteger(0);
        t.FieldByName("FORNECEDOR")->SetAsInteger(1);
    } else {
        dm->dstClientes.FieldByName("CLASSE")->SetAsInteger(1);
        // Well above the month's own sales: the largest, on term to the Goiás client, is 30 x
        // 27.90 + 100 x 7.49 = 1,586.00.
        dm->dstClientes.FieldByName("LIMITE")->SetAsCurrency(Currency(50000));
    }
    db::TDataSet& e = dm->dstPessoaEndereco;
    e.FieldByName("LOGRADOURO")->SetAsString(p.Rua);
    e.FieldByName("NUMERO")->SetAsString("100");
    e.FieldByName("BAIRRO")->SetAsString(p.Bairro);
    e.FieldByName("CEP")->SetAsString(p.CEP);
    // The city's code is looked up in the same database by name and state, so the fixture does not
    // depend on how a base numbers its cities.
    e.FieldByName("CIDADE")->SetAsInteger(CodigoCidade(p.Cidade, p.UF, &bd));
    // The registration is checked against the address's state.
    if (*p.IE) {
        // Type 1 goes with a registration number and type 9 with none; the type is set before the
        // number it qualifies.
        t.FieldByName("TIPO_IE")->SetAsInteger(1);
        t.FieldByName("RG_IE")->SetAsString(p.IE);
    } else {
        t.FieldByName("TIPO_IE")->SetAsInteger(9);
    }
    if (!dm->Gravar()) throw rtl::Exception(std::string("A pessoa não foi gravada: ") + p.Nome);
    return t.FieldByName("CODIGO")->AsInteger();
}

// The company's accountant, entered as the parameters window's accountant
// page does: the people register's accountant of company 1.
void NovoContabilista(db::TIBDatabase& bd) {
    // Opened with Alterar where NovaPessoa uses Novo, and no code is given back: the record is
    // reached through the company and not through a number.
    auto dm = NovoModulo<TDMContabilista>(bd);
    dm->Alterar();
    db::TDataSet& t = dm->TabelaPrincipal;
    t.FieldByName("NOME_RAZAOSOCIAL")->SetAsString("MARIA CONTADORA DE OLIVEIRA");
    t.FieldByName("CPF_CNPJ")->SetAsString("529.982.247-25");
    t.FieldByName("CRC")->SetAsString("DF-012345");
    t.FieldByName("TELEFONE")->SetAsString("(61) 3322-4455");
    t.FieldByName("EMAIL")->SetAsString("contabil@escritorio.test");
    db::TDataSet& e = dm->dstPessoaEndereco;
    e.FieldByName("LOGRADOURO")->SetAsString("SCS QUADRA 7");
    e.FieldByName("NUMERO")->SetAsString("20");
    e.FieldByName("BAIRRO")->SetAsString("ASA SUL");
    e.FieldByName("CEP")->SetAsString("70307-000");
    e.FieldByName("CIDADE")->SetAsInteger(CodigoCidade("Brasília", "DF", &bd));
    if (!dm->Gravar()) throw rtl::Exception("O contabilista não foi gravado");
}

// The month's three products give the first five fields and take the defaults for the rest. The
// inputs 9001 and 9003 add the type, and ProdutoDeVendaDoMes fills the whole struct by position.
// The pointers are borrowed, so the texts must outlive the call to NovoProduto.
struct TProdutoMes {
    const char* Codigo;
    const char* Descricao;
    const char* NCM;
    const char* Compra;
    const char* Venda;
    int Tipo = 0;        // PRODUTOS.TIPO: 0 goods for resale, 7 other inputs
    const char* Unidade = "UN";
    const char* CST = "01";                  // PIS and COFINS
    // Null leaves the field as the module set it, which is different from a rate of zero. The
    // COFINS rate below works the same way.
    const char* AliquotaPIS = nullptr;       // in reais per unit (CST 03)
    const char* AliquotaCOFINS = nullptr;
};

// The product is saved with tax rule 1 (20 %) for sales in the company's state, and the rule for
// Goiás is added by SQL once the product exists: rule 2 (12 %) against an internal rate of 19 %.
// Section 1, the unit, both tax rules and the supplier must be registered before this runs.
void NovoProduto(db::TIBDatabase& bd, const TProdutoMes& p, int fornecedor) {
    TModulo<TDMProdutos> dm(ui::New<TDMProdutos>(nullptr, &bd));
    dm->Novo();
    db::TDataSet& t = dm->TabelaPrincipal;
    t.FieldByName("CODIGO")->SetAsString(p.Codigo);
    t.FieldByName("DESCRICAO")->SetAsString(p.Descricao);
    t.FieldByName("SECAO")->SetAsInteger(1);
    t.FieldByName("UNIDADE")->SetAsString(p.Unidade);
    t.FieldByName("FORNECEDOR_CUSTO")->SetAsInteger(fornecedor);
    t.FieldByName("NCM")->SetAsString(p.NCM);
    t.FieldByName("PIS_CST")->SetAsString(p.CST);
    t.FieldByName("COFINS_CST")->SetAsString(p.CST);
    if (p.AliquotaPIS) t.FieldByName("PIS_ALIQUOTA")->SetAsFloat(rtl::TextToNumber(p.AliquotaPIS));
    if (p.AliquotaCOFINS) t.FieldByName("COFINS_ALIQUOTA")->SetAsFloat(rtl::TextToNumber(p.AliquotaCOFINS));
    t.FieldByName("PCOMPRA")->SetAsCurrency(Reais(p.Compra));
    t.FieldByName("PVISTA")->SetAsCurrency(Reais(p.Venda));
    if (p.Tipo != 0) t.FieldByName("TIPO")->SetAsInteger(p.Tipo);
    // Readies the row of the company's state in dstTributacaoEstado; the exit rule on the next
    // line is written into that row, so the two lines cannot change places.
    dm->PrepararTributacaoEstado();
    dm->dstTributacaoEstado.FieldByName("TRIB_SAIDA")->SetAsInteger(1);
    if (!dm->Gravar()) throw rtl::Exception(std::string("O produto não foi gravado: ") + p.Codigo);
    // The rule for sales to Goiás; the products window has no page for the
    // other states' rules yet.
    Executar(bd, {std::string("update or insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA, TRIB_ENTRADA, "
                              "ALIQ_INTERNA, REDUCAO_BC_INTERNA) values ('") +
                  p.Codigo + "', 'GO', 2, 2, 19, 0) matching (PRODUTO, UF)"});
}

// The assessment of the kind (0 the ordinary one; 1 DIFAL and 2 FCP of the
// state) for the month.
int NovaApuracaoICMS(db::TIBDatabase& bd, int ano, int mes, int tipo = 0, const char* uf = "") {
    // Kind and state are filled before the month and before the two recalculations, so that the
    // totals are worked out for a record that already says what it assesses. Kind 0 keeps what
    // Novo gives and leaves the state alone. Gives the ID of the saved assessment.
    auto dm = NovoModulo<TDMApuracaoICMS>(bd);
    dm->Novo();
    db::TDataSet& t = dm->TabelaPrincipal;
    if (tipo != 0) {
        t.FieldByName("TIPO_APURACAO")->SetAsInteger(tipo);
        t.FieldByName("UF")->SetAsString(uf);
    }
    MesDaApuracao(t, ano, mes);
    dm->RecalcularCreditos();
    dm->RecalcularDebitos();
    // A state's DIFAL or FCP to pay, as "&3 ICMS a Recolher" takes it (the
    // poverty fund's own obligation code for the FCP): due on the 10th of the
    // next month, with the GNRE revenue code.
    const Currency recolher = t.FieldByName("ICMS_RECOLHER")->AsCurrency();
    // Without an amount to pay there is no obligation row, and the ordinary assessment (kind 0)
    // gets none here even when it has one. The amount was read after both recalculations, since
    // debits and credits both count in it.
    if (tipo != 0 && recolher > Currency()) {
        db::TDataSet& r = dm->dstICMSRecolher;
        r.Append();
        r.FieldByName("OBRIGACAO")->SetAsString(tipo == 2 ? "006" : "000");
        r.FieldByName("VALOR")->SetAsCurrency(recolher);
        // The 10th exists in each month, so IncMonth has no day to cut short, and an assessment of
        // December falls due in January of the next year.
        r.FieldByName("DATA_VENCIMENTO")->SetAsDateTime(rtl::IncMonth(EncodeDate(ano, mes, 10), 1));
        // Month in two digits, then the year: month 1 of 2025 gives "012025".
        r.FieldByName("MES_REFERENCIA")->SetAsString(rtl::Format("%.2d%d", {mes, ano}));
        r.FieldByName("CODIGO_RECEITA")->SetAsString(tipo == 1 ? "100102" : "100129");
        r.Post();
    }
    if (!dm->Gravar()) throw rtl::Exception("A apuração do ICMS não foi gravada");
    return t.FieldByName("ID")->AsInteger();
}

// The IPI has a single recalculation where the ICMS has one for credits and one for debits.
// Nothing is given back, because the month's record keeps no IPI assessment ID.
void NovaApuracaoIPI(db::TIBDatabase& bd, int ano, int mes) {
    auto dm = NovoModulo<TDMApuracaoIPI>(bd);
    dm->Novo();
    MesDaApuracao(dm->TabelaPrincipal, ano, mes);
    dm->RecalcularApuracao();
    if (!dm->Gravar()) throw rtl::Exception("A apuração do IPI não foi gravada");
}

// Shared by purchases and sales, with one field for each side: NovaCompra reads Valor and ignores
// PDesconto, NovaVenda does the reverse. That is why the sales pass "" as the value.
struct TItemMes {
    const char* Produto;
    double Quantidade;
    const char* Valor;   // unit value of a purchase (a sale takes the product's price)
    double PDesconto = 0;   // a sale item's discount, a percentage
};

// An item of a purchase entry: its CFOP and its ICMS at the rate on the
// whole value.
struct TItemCompraMes {
    std::string Produto;
    double Quantidade;
    Currency ValorUnitario;
    int CFOP;
    double Aliquota;
    // ST decides the path: above zero, GravarCompraMes gives the item CST 060, writes both ST
    // fields and adds the ST to the note's total. At zero the item is CST 000 and BaseST is not
    // looked at.
    Currency BaseST = {}, ST = {};   // the ICMS-ST the document gives
};

// A purchase entry of the document with its key (when it has one; the NF-e's
// asks whether to download it), its fiscal records recalculated
// ("&2 Dados Fiscais" > "&Recalcular") and its instalments: one paid in cash
// at entry, or that many on term, 30 days apart. Gives NUMPEDIDO.
// The entry's nature of its credit base (the fiscal data's "Natureza do
// crédito"): goods for resale 01, electricity 04, the freight of the
// purchases 03.
int GravarCompraMes(db::TIBDatabase& bd, ui::TScriptedInteraction* dialogos, int fornecedor, const std::string& modelo,
                    int numero, TDateTime emissao, TDateTime entrada, const std::string& chave,
                    const std::vector<TItemCompraMes>& itens, int parcelas) {
    // The steps follow the order of typing: header, items, the document's model and number, the
    // fiscal recalculation, the instalments, the save. Recalculation and instalments come after
    // the items because both work on what the items add up to.
    auto dm = NovoModulo<TDMCompras>(bd);
    dm->Novo();
    auto T = [&](const char* c) -> db::TField& { return *dm->TabelaPrincipal.FieldByName(c); };
    auto I = [&](const char* c) -> db::TField& { return *dm->TabelaDetalhe.FieldByName(c); };
    T("TIPO").SetAsString("CP");
    // Model 55 gives 01 and 06 gives 04; any other model falls through to 03, which is how the
    // freight document, model 57, gets its code.
    T("NATUREZA_BC_CREDITO").SetAsString(modelo == "55" ? "01" : modelo == "06" ? "04" : "03");
    T("FORNECEDOR").SetAsInteger(fornecedor);
    T("TIPO_NOTA_FISCAL").SetAsInteger(1);
    // The freight mode the supplier's note gives, chosen as the entry is typed.
    T("MODALIDADE_FRETE").SetAsString("0");
    T("DATAFATURA").SetAsDateTime(emissao);
    T("DATAENTRADA").SetAsDateTime(entrada);
    // The question is raised by setting the key, so the answer has to be scripted before that
    // line. Callers without dialogs pass null and so may give only a key that asks nothing, such
    // as the freight document's.
    if (!chave.empty()) {
        if (dialogos) dialogos->ExpectMessage("Deseja fazer o download do documento fiscal?", ui::mrNo);
        T("CHAVE_DFE").SetAsString(chave);
    }
    for (const TItemCompraMes& i : itens) {
        dm->TabelaDetalhe.Append();
        I("PRODUTO").SetAsString(i.Produto);
        I("QUANT").SetAsFloat(i.Quantidade);
        I("VALORUNIT").SetAsCurrency(i.ValorUnitario);
        I("CFOP").SetAsInteger(i.CFOP);
        I("CST_ICMS").SetAsString(i.ST > Currency() ? "060" : "000");
        // The CST suggests the CFOP; the document's is the one it gives.
        if (i.ST > Currency()) I("CFOP").SetAsInteger(i.CFOP);
        // VALORTOTAL was not set here: the module works it out from the quantity and unit value
        // above, so those two must already be in the item.
        I("BASECALC_ICMS").SetAsCurrency(I("VALORTOTAL").AsCurrency());
        I("ICMS").SetAsFloat(i.Aliquota);
        I("ALIQ_ICMS").SetAsFloat(i.Aliquota);
        // 100 units at 18.00 make a base of 1,800.00, and 12 % of it is 216.00. The result is
        // rounded half up to the cent, so the stored tax has no more decimals than a document
        // shows.
        I("VALOR_ICMS").SetAsCurrency(rtl::RoundCurrHalfUp(I("VALORTOTAL").AsCurrency() * (i.Aliquota / 100), 2));
        if (i.ST > Currency()) {
            I("BASECALC_ICMS_ST").SetAsCurrency(i.BaseST);
            I("VALOR_ICMS_ST").SetAsCurrency(i.ST);
            T("AD_ICM_TNOTA").SetAsString("S");   // the note's total carries it
        }
        dm->TabelaDetalhe.Post();
    }
    T("MODELO").SetAsString(modelo);
    T("SERIE").SetAsString("1");
    T("NOTAFISCAL").SetAsInteger(numero);
    dm->RecalcularDadosFiscais(nullptr);
    // Zero instalments means paid on the day of entry, as a single one. With 2, the first falls 30
    // days after the entry and the second 60 days after it.
    if (parcelas == 0) dm->GerarParcelas(1, 1, "", "", "COMPRAS", 0, 0, entrada);
    else dm->GerarParcelas(5, parcelas, "", "", "COMPRAS", 0, 30, rtl::IncDay(entrada, 30));
    if (!dm->Gravar()) throw rtl::Exception(rtl::Format("A compra da nota %d não foi gravada", {numero}));
    return T("NUMPEDIDO").AsInteger();
}

// A purchase entry of the supplier's NF-e with its key and ICMS at 12 %.
int NovaCompra(db::TIBDatabase& bd, ui::TScriptedInteraction& dialogos, int fornecedor, int numero,
               TDateTime emissao, TDateTime entrada, const std::vector<TItemMes>& itens, int parcelas) {
    // The items become interstate purchases for resale (CFOP 2102) at 12 %. The key is built from
    // fixed values, state 35 and the digits of the supplier that EntrarMes registers, so this
    // serves that supplier alone; NovaCompraComST reads them from the register instead. Note 3101
    // gets the numeric code 10003101.
    std::vector<TItemCompraMes> compra;
    for (const TItemMes& i : itens) compra.push_back({i.Produto, i.Quantidade, Reais(i.Valor), 2102, 12});
    return GravarCompraMes(bd, &dialogos, fornecedor, "55", numero, emissao, entrada,
                           MontarChaveAcesso(35, emissao, "77889900000166", 1, numero, 1, 10000000 + numero, 55),
                           compra, parcelas);
}

// Needs a logged-in user, which EntrarMes and VendaDoMes provide through TVendedorDoMes. The price
// is not set, since the module takes it from the product, and a discount of zero leaves its field
// untouched. Gives the sale's NUMERO.
int NovaVenda(db::TIBDatabase& bd, int cliente, int prazo, TDateTime data, const std::vector<TItemMes>& itens) {
    TModulo<TDMVendas> dm(ui::New<TDMVendas>(nullptr, &bd));
    dm->Novo();
    auto C = [&](const char* c) -> db::TField& { return *dm->TabelaPrincipal.FieldByName(c); };
    C("CLIENTE").SetAsInteger(cliente);
    C("DATA").SetAsDateTime(data);
    C("PRAZO").SetAsInteger(prazo);
    for (const TItemMes& i : itens) {
        dm->TabelaDetalhe.Append();
        dm->TabelaDetalhe.FieldByName("PRODUTO")->SetAsString(i.Produto);
        dm->TabelaDetalhe.FieldByName("QUANT")->SetAsFloat(i.Quantidade);
        if (i.PDesconto > 0) dm->TabelaDetalhe.FieldByName("PDESCONTO")->SetAsFloat(i.PDesconto);
        dm->TabelaDetalhe.Post();
    }
    // Term 1 is the cash term of CadastrosBasicos. The payment row is posted without filling a
    // field, so its amount is the one the module proposes; sales on other terms get no such row.
    if (prazo == 1) {
        // Paid in cash, the whole amount.
        dm->dstAVista.Append();
        dm->dstAVista.Post();
    }
    if (!dm->Gravar()) throw rtl::Exception("A venda não foi gravada");
    return C("NUMERO").AsInteger();
}

// The note of a sale, then authorised: what the issuing writes when the
// authority's protocol comes back (situation 0 "Normal", the protocol's key,
// number and date and time).
// A consumer's note (destination 0) bought away from the store (presence 2,
// over the internet) gives the destination state its DIFAL.
int NotaDaVenda(db::TIBDatabase& bd, const std::string& modelo, int venda, int numero, TDateTime data,
                const std::string& protocolo, bool consumidorADistancia = false) {
    // The module generates the note from the sale and the authorisation is then written straight
    // into the table, so no authority is contacted. Gives ID_NOTAFISCAL.
    TDMNotaFiscal dm(nullptr, &bd);
    dm.Usuario = 501;
    const TDadosAdicionais dados;
    const TOpcoesNotaFiscal opcoes;
    // Model 65 is a consumer's note whatever the flag says; for model 55 the flag decides. The
    // presence code on the next line depends on the flag alone, so a counter sale on model 65
    // keeps presence 1.
    const int destinacao = modelo == "65" || consumidorADistancia ? 0 : 1;
    const int presenca = consumidorADistancia ? 2 : 1;
    const int id = dm.GerarNotaFiscal(modelo, "1", 0, 0, "", {std::to_string(venda)}, numero, destinacao, 0, presenca,
                                      9, 0, data, data, dados, opcoes);
    // The key repeats what the note says: the issuer's state 53, its CNPJ, series 1, the number,
    // emission type 1 and the model. Type 1 is also what the update below stores in
    // NFE_TIPO_EMISSAO, so the two must change together. Note 3 gets the numeric code 20000003.
    const std::string chave = MontarChaveAcesso(53, data, "12345678000195", 1, numero, 1, 20000000 + numero,
                                                std::stoi(modelo));
    db::TIBTransaction tr(&bd);
    db::TIBSQL q(&bd, &tr);
    // The update has its own transaction and is committed before the ID is given back, so later
    // readers on other transactions find the note authorised.
    tr.StartTransaction();
    q.SQL().SetText(
        "update NOTASFISCAIS set SITUACAO = :SITUACAO, NFE_PROTOCOLO_AUTORIZACAO = :NFE_PROTOCOLO_AUTORIZACAO, "
        "NFE_CHAVE = :NFE_CHAVE, NFE_DATAHORA_AUTORIZACAO = :NFE_DATAHORA_AUTORIZACAO, NFE_TIPO_EMISSAO = "
        ":NFE_TIPO_EMISSAO where ID_NOTAFISCAL = :ID_NOTAFISCAL");
    q.ParamByName("SITUACAO")->SetAsInteger(0);
    q.ParamByName("NFE_PROTOCOLO_AUTORIZACAO")->SetAsString(protocolo);
    q.ParamByName("NFE_CHAVE")->SetAsString(chave);
    // A TDateTime counts days with the time as the fraction, so adding 10:30 to a date without
    // time gives half past ten of that day.
    q.ParamByName("NFE_DATAHORA_AUTORIZACAO")->SetAsDateTime(data + rtl::EncodeTime(10, 30, 0, 0));
    q.ParamByName("NFE_TIPO_EMISSAO")->SetAsString("1");
    q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(id);
    q.ExecQuery();
    tr.Commit();
    return id;
}

// ---- The consumer documents, bills and transport of the month ----

// The main menu with the fiscal printers' and books' windows on the month's
// database, as the program has it while the month is typed; the main
// connection of the test that enters the month comes back afterwards.
class TJanelasDoMes {
public:
    // The former connection is kept in the initialiser, before the body registers the month's one
    // over it. The registered function refers to bd, so the database must outlive this object.
    // Parameters and menu registrations of the former connection are dropped before the windows
    // register themselves again.
    explicit TJanelasDoMes(db::TIBDatabase& bd) : FAntes(GetBancoDados()) {
        RegistrarBancoPrincipal([&bd] { return &bd; });
        LiberarParametros();
        LimparRegistrosMenu();
        RegistrarTelasTributos();
        RegistrarTelasLivrosFiscais();
        ui::Application().CreateForm(FPrincipal);
        FPrincipal->SetName("FormPrincipalMesFiscal");
        FMenu = new TMenuPrincipal(*FPrincipal);
    }
    // Undoes the constructor's work once the form is gone. The function registered here copies the
    // pointer and not "this", because it will be called after the object has ended. When there was
    // no main connection before, an empty function is put back.
    ~TJanelasDoMes() {
        ui::Free(FPrincipal);
        LimparRegistrosMenu();
        LiberarParametros();
        if (db::TIBDatabase* antes = FAntes) RegistrarBancoPrincipal([antes] { return antes; });
        else RegistrarBancoPrincipal({});
    }
    // The window of the menu item, on a module of the month's database.
    template <class T, class TModuloJanela>
    T& Abrir(const char* item, TModuloJanela* modulo) {
        // The module is tied to the menu item before the item runs, so the window opens on the
        // month's data and not on a module of its own. The pending messages are handled before the
        // window is looked up by its type. The module stays the caller's, which must free the
        // window first.
        TelaNoModulo<T>(item, modulo);
        FMenu->Executar(item);
        ui::Application().ProcessMessages();
        T* f = ui::Screen().FindForm<T>();
        if (!f) throw rtl::Exception(std::string("A janela do menu não abriu: ") + item);
        return *f;
    }
    // Saves the window's record with its button; a refused save stops the
    // month.
    static void Gravar(TFormMCadastro& f, db::TDataSet& t, const char* oque) {
        // A click gives no result, so success is read from the dataset: a saved record is back in
        // browse, a refused one is still being edited or inserted.
        f.BtGravar->Click();
        if (t.State() != db::TDataSetState::dsBrowse) throw rtl::Exception(std::string("Não foi gravado: ") + oque);
    }

private:
    db::TIBDatabase* FAntes;
    ui::TForm* FPrincipal = nullptr;
    TMenuPrincipal* FMenu = nullptr;
};

// The printer in "Impressoras Fiscais", the day's two coupons in "Cupons
// Fiscais" and the day's reduction in "Redução Z".
int DiaDeCupons(db::TIBDatabase& bd, const std::string& descricao, const std::string& serie, TDateTime dia,
                int coo) {
    // Declared ahead of the modules so that it is destroyed after them. The three windows run in
    // this order because coupons and reduction need the printer's ID, and the reduction needs the
    // coupons' total. From coo 101 the coupons take 101 and 102 and the reduction 103.
    TJanelasDoMes janelas(bd);
    auto dmImpressoras = NovoModulo<TDMImpFiscais>(bd);
    auto& impressoras = janelas.Abrir<TFormImpFiscais>("ImpressorasFiscais1", dmImpressoras.get());
    impressoras.BtNovo->Click();
    db::TDataSet& ecf = impressoras.DMImpFiscais().TabelaPrincipal;
    ecf.FieldByName("MODELO")->SetAsInteger(1);
    ecf.FieldByName("DESCRICAO")->SetAsString(descricao);
    ecf.FieldByName("NR_SERIE")->SetAsString(serie);
    TJanelasDoMes::Gravar(impressoras, ecf, "a impressora fiscal");
    const int id = ecf.FieldByName("IMPFISCAL_ID")->AsInteger();
    ui::Free(&impressoras);

    auto dmCupons = NovoModulo<TDMCupomFiscal>(bd);
    auto& cupons = janelas.Abrir<TFormCupomFiscal>("CuponsFiscais1", dmCupons.get());
    // Products 1002 and 1003 must be registered. At the month's sale prices the two coupons come
    // to 2 x 8.99 + 7.49 = 25.47.
    for (const auto& [numero, itens] : {std::pair{coo, std::vector<TItemCupomMes>{{"1002", 2}}},
                                        std::pair{coo + 1, std::vector<TItemCupomMes>{{"1003", 1}}}}) {
        cupons.BtNovo->Click();
        PreencherCupom(cupons.DMCupom(), id, numero, dia, itens);
        TJanelasDoMes::Gravar(cupons, cupons.DMCupom().TabelaPrincipal, "o cupom fiscal");
    }
    ui::Free(&cupons);

    auto dmReducoes = NovoModulo<TDMReducaoZ>(bd);
    auto& reducoes = janelas.Abrir<TFormReducaoZ>("ReduoZ1", dmReducoes.get());
    reducoes.BtNovo->Click();
    // The day's sale, all of it at 20 %, as the printer's report gives it;
    // its first day, so the grand total is that sale.
    const Currency venda = Currency::FromRaw(std::stoll(Valor(
        bd, "select cast(sum(VALOR_TOTAL) * 10000 as bigint) from CUPOM_FISCAL where IMPFISCAL_ID = " +
                std::to_string(id))));
    // The sale was read back from the saved coupons as a whole number of ten-thousandths, the raw
    // unit of Currency, so no decimal text has to be parsed: 25.47 arrives as 254700. The same
    // amount serves as totaliser and as grand total, which agree because this is the printer's
    // first reduction.
    PreencherReducaoZ(reducoes.DMReducaoZ(), id, dia, 1, {{"T2000", venda}}, 1, coo + 2, venda);
    TJanelasDoMes::Gravar(reducoes, reducoes.DMReducaoZ().TabelaPrincipal, "a redução Z");
    ui::Free(&reducoes);
    return id;
}

// Continues EntrarMes and depends on it: Consumidor, ClienteDF and Fornecedor must be filled, the
// products registered and the salesman logged in. The two sales made here go to the end of
// m.Vendas, after the three that m.Notas is paired with.
void ConsumoETransporte(db::TIBDatabase& bd, TMesFiscal& m) {
    m.ImpFiscal = DiaDeCupons(bd, "CAIXA 1", "BE091210100011223344", EncodeDate(2025, 1, 25), 101);

    // The paper consumer note of a counter sale.
    {
        const int venda = NovaVenda(bd, m.Consumidor, 1, EncodeDate(2025, 1, 22), {{"1002", 1, ""}});
        m.Vendas.push_back(venda);
        TDMNotaFiscal dm(nullptr, &bd);
        dm.Usuario = 501;
        // Generated directly and not through NotaDaVenda: a paper note has no key or protocol, so
        // there is no authorisation to write.
        m.NotaModelo02 = dm.GerarNotaFiscal("02", "1", 0, 0, "", {std::to_string(venda)}, 1, 0, 0, 1, 9, 0,
                                            EncodeDate(2025, 1, 22), EncodeDate(2025, 1, 22), TDadosAdicionais{},
                                            TOpcoesNotaFiscal{});
    }

    // A sale delivered to a consumer in Goiás: the NF-e with its DIFAL.
    m.ConsumidorGO = NovaPessoa(bd, {"ANA PAULA GOIANA", 'F', "987.654.321-00", "", "RUA 10", "SETOR OESTE",
                                     "74120-020", "Goiânia", "GO", false});
    // Beans to Goiás pay its poverty fund (FCP) of 2 %: their own rule there.
    Executar(bd, {"update or insert into TRIBUTACOES (CODIGO, INCIDENCIA, ICMS_ORIGEM, ICMS_TIPO, ALIQUOTA, FCP) values "
                  "(3, '1', '0', '00', 12, 2) matching (CODIGO)",
                  "update PRODUTOS_TRIBUTACOES set TRIB_SAIDA = 3 where PRODUTO = '1002' and UF = 'GO'"});
    // The rule with the FCP was put in just before this sale, which is what makes it count here:
    // 10 x 8.99 = 89.90, with 2 % for the fund. The earlier sale to the Goiás supermarket has no
    // product 1002, so the change of rule does not touch it.
    m.Vendas.push_back(NovaVenda(bd, m.ConsumidorGO, 1, EncodeDate(2025, 1, 27), {{"1002", 10, ""}}));
    // Number 3, since m.Notas already holds notes 1 and 2 of model 55.
    m.NotaDIFAL = NotaDaVenda(bd, "55", m.Vendas.back(), 3, EncodeDate(2025, 1, 27), "153250000000104", true);

    // The electricity bill and the freight of the first purchase.
    m.Concessionaria = NovaPessoa(bd, {"COMPANHIA ENERGETICA DO PLANALTO SA", 'J', "44.556.677/0001-86",
                                       "0731234500187", "SIA TRECHO 3", "ZONA INDUSTRIAL", "71200-030", "Brasília",
                                       "DF", true});
    // Bills are entered as purchases with one item, so electricity and freight need products to
    // name. They are type 7 and without prices, and the bill gives its own value.
    NovoProduto(bd, {"9001", "ENERGIA ELETRICA", "27160000", "0", "0", 7}, m.Concessionaria);
    NovoProduto(bd, {"9003", "FRETE", "00000000", "0", "0", 7}, m.Fornecedor);
    // 300.00 at 25 % gives 75.00 of ICMS. No key is passed, so the entry has none.
    m.Contas.push_back(NovaContaComprada(bd, m.Concessionaria, "06", "9001", 88001, EncodeDate(2025, 1, 12),
                                         EncodeDate(2025, 1, 14), Currency(300), 25, 1253));
    // 120.00 at 12 % gives 14.40 of ICMS. This document does have a key, of model 57, issued under
    // the supplier's CNPJ.
    m.Contas.push_back(NovaContaComprada(
        bd, m.Fornecedor, "57", "9003", 4501, EncodeDate(2025, 1, 6), EncodeDate(2025, 1, 6), Currency(120), 12, 2353,
        MontarChaveAcesso(35, EncodeDate(2025, 1, 6), "77889900000166", 1, 4501, 1, 40004501, 57)));

    // The freight of the DF client's goods to the consumer in Goiás, who pays
    // it: its DIFAL to Goiás. Its CFOP, which a new database lacks, first
    // in the CFOP register.
    NovoCFOP(bd, 6357, "PRESTACAO DE SERVICO DE TRANSPORTE A NAO CONTRIBUINTE");
    // The sender's side is 12 % of 250.00, that is 30.00, against a rate of 19 % at the
    // destination. The last argument being above zero is what gives the document its destination
    // fields.
    m.CTeEmitido = NovoCTeEmitido(bd, m.ClienteDF, m.ConsumidorGO, EncodeDate(2025, 1, 28), Currency(250), 12, 6357, 19);
}

// The month's salesman (501, a master user) logged in while the month is
// typed; the user before him back afterwards.
struct TVendedorDoMes {
    // Initialised before the constructor's body overwrites the global user, so it holds the one to
    // restore. Copies are forbidden, as a second object would restore a user of its own.
    const TUsuario Antes = Usuario;
    TVendedorDoMes() {
        Usuario = TUsuario{};
        Usuario.Codigo = 501;
        Usuario.Nome = "VENDEDOR MARCOS";
        Usuario.Master = 1;
    }
    ~TVendedorDoMes() { Usuario = Antes; }
    TVendedorDoMes(const TVendedorDoMes&) = delete;
    TVendedorDoMes& operator=(const TVendedorDoMes&) = delete;
};

TMesFiscal EntrarMes(db::TIBDatabase& bd, ui::TScriptedInteraction& dialogos) {
    TMesFiscal m;
    m.DataInicial = EncodeDate(2025, 1, 1);
    m.DataFinal = EncodeDate(2025, 1, 31);
    m.CNPJ = cnpjEmpresa;
    CadastrosBasicos(bd);
    // Comes after CadastrosBasicos, which registers person 501, and lasts until the month is
    // returned, so the documents of ConsumoETransporte and the assessments are also made under
    // this user.
    const TVendedorDoMes vendedor;

    NovoContabilista(bd);
    // The entry codes of the products' PIS and COFINS exit code 01, as the
    // company's accountant sets them: a purchase for resale takes credit (50),
    // at the company's rates (its regime is the non-cumulative one).
    for (const char* imposto : {"pis", "cofins"})
        GravarConfiguracao(std::string("impostos.") + imposto + ".cst_entrada_CP_01", TipoConfigTexto, rtl::Variant("50"), &bd);
    // Switches the credit on, at the 1,65 and 7,6 that CadastrosBasicos stored. It has to be set
    // before the first purchase, because each entry recalculates its fiscal data when it is made.
    GravarConfiguracao("impostos.usar_credito_pis_cofins", TipoConfigBooleano, rtl::Variant("1"), &bd);
    m.Fornecedor = NovaPessoa(bd, {"DISTRIBUIDORA PAULISTA DE ALIMENTOS LTDA", 'J', "77.889.900/0001-66",
                                   "110042490114", "RUA DOS ATACADISTAS", "BRAS", "03001-000", "São Paulo", "SP",
                                   true});
    m.ClienteDF = NovaPessoa(bd, {"MERCADO CENTRAL DO PLANALTO LTDA", 'J', "33.445.566/0001-86", "0741234500168",
                                  "SCS QUADRA 2", "ASA SUL", "70302-000", "Brasília", "DF", false});
    m.ClienteGO = NovaPessoa(bd, {"SUPERMERCADO GOIANO LTDA", 'J', "55.667.788/0001-86", "109876547",
                                  "AVENIDA GOIAS", "SETOR CENTRAL", "74005-010", "Goiânia", "GO", false});
    m.Consumidor = NovaPessoa(bd, {"JOSE DA SILVA", 'F', "123.456.789-09", "", "QNM 10", "CEILANDIA", "72210-100",
                                   "Brasília", "DF", false});

    const TProdutoMes produtos[] = {
        {"1001", "ARROZ TIPO 1 5KG", "10063021", "18.00", "27.90"},
        {"1002", "FEIJAO CARIOCA 1KG", "07133319", "5.50", "8.99"},
        {"1003", "OLEO DE SOJA 900ML", "15079011", "4.80", "7.49"},
    };
    // The supplier's code goes into each product, so the people come first. m.Produtos keeps the
    // order of the table above.
    for (const TProdutoMes& p : produtos) {
        NovoProduto(bd, p, m.Fornecedor);
        m.Produtos.push_back(p.Codigo);
    }

    // 100 x 18.00 + 200 x 5.50 = 2,900.00, paid in cash. The next purchase is 300 x 4.80 + 50 x
    // 18.50 = 2,365.00 in two instalments. m.Compras keeps the order of entry, not of date: the
    // one of the month before is third.
    m.Compras.push_back(NovaCompra(bd, dialogos, m.Fornecedor, 3101, EncodeDate(2025, 1, 3), EncodeDate(2025, 1, 6),
                                   {{"1001", 100, "18.00"}, {"1002", 200, "5.50"}}, 0));
    m.Compras.push_back(NovaCompra(bd, dialogos, m.Fornecedor, 3102, EncodeDate(2025, 1, 7), EncodeDate(2025, 1, 8),
                                   {{"1003", 300, "4.80"}, {"1001", 50, "18.50"}}, 2));

    // December's purchase: the stock of 31 December that a February file lists.
    m.Compras.push_back(NovaCompra(bd, dialogos, m.Fornecedor, 3099, EncodeDate(2024, 12, 18), EncodeDate(2024, 12, 20),
                                   {{"1001", 10, "17.50"}}, 0));

    // The sales follow the purchases so that there is stock to sell: 160 units of 1001 have come
    // in by now, and 20 + 30 go out here.
    m.Vendas.push_back(NovaVenda(bd, m.ClienteDF, 1, EncodeDate(2025, 1, 10),
                                 {{"1001", 20, ""}, {"1002", 40, ""}}));
    m.Vendas.push_back(NovaVenda(bd, m.ClienteGO, 2, EncodeDate(2025, 1, 15),
                                 {{"1001", 30, ""}, {"1003", 100, ""}}));
    m.Vendas.push_back(NovaVenda(bd, m.Consumidor, 1, EncodeDate(2025, 1, 20), {{"1003", 2, ""}}));

    // m.Notas[i] is the note of m.Vendas[i]. Number 1 appears twice without a clash, because
    // models 55 and 65 are numbered apart.
    m.Notas.push_back(NotaDaVenda(bd, "55", m.Vendas[0], 1, EncodeDate(2025, 1, 10), "153250000000101"));
    m.Notas.push_back(NotaDaVenda(bd, "55", m.Vendas[1], 2, EncodeDate(2025, 1, 15), "153250000000102"));
    m.Notas.push_back(NotaDaVenda(bd, "65", m.Vendas[2], 1, EncodeDate(2025, 1, 20), "153250000000103"));

    ConsumoETransporte(bd, m);

    // The ICMS assessment of each month the tests write, recalculated from
    // the documents and saved; January's DIFAL and FCP for Goiás.
    for (int mes : {1, 2, 3, 4}) m.Apuracoes.push_back(NovaApuracaoICMS(bd, 2025, mes));
    // The assessments run last because they are worked out from the documents above; one entered
    // after them would be missing from the totals. m.Apuracoes[0] is January's, and here index 0
    // is the DIFAL and index 1 the FCP.
    for (int tipo : {1, 2}) m.ApuracoesDIFAL.push_back(NovaApuracaoICMS(bd, 2025, 1, tipo, "GO"));
    NovaApuracaoIPI(bd, 2025, 1);
    return m;
}

}  // namespace

// Gives the test programs access to DiaDeCupons, which is private to this unit. Products 1002 and
// 1003 must be in the database, and the call uses the numbers COO to COO + 2.
int DiaDeCuponsPelasJanelas(db::TIBDatabase& bd, const std::string& Descricao, const std::string& Serie,
                            TDateTime Dia, int COO) {
    return DiaDeCupons(bd, Descricao, Serie, Dia, COO);
}

// Fills a coupon the caller has already started with a new record, and leaves the saving to the
// caller. The items take product and quantity alone; prices and totals are the module's work.
void PreencherCupom(TDMCupomFiscal& dm, int ImpFiscal, int COO, TDateTime Data,
                    const std::vector<TItemCupomMes>& Itens) {
    db::TDataSet& t = dm.TabelaPrincipal;
    t.FieldByName("IMPFISCAL_ID")->SetAsInteger(ImpFiscal);
    t.FieldByName("COO")->SetAsInteger(COO);
    t.FieldByName("DATA_MOVIMENTO")->SetAsDateTime(Data);
    db::TDataSet& d = dm.TabelaDetalhe;
    for (const TItemCupomMes& i : Itens) {
        d.Append();
        d.FieldByName("COD_ITEM")->SetAsString(i.Produto);
        d.FieldByName("QUANTIDADE")->SetAsFloat(i.Quantidade);
        d.Post();
    }
}

// The gross sale is not an argument but the sum of the totalisers, so header and details cannot
// disagree; an empty list gives zero. A CRO, COO or grand total of zero means "not given" and
// leaves the field as the module has it. As with the coupon, the caller starts and saves the
// record.
void PreencherReducaoZ(TDMReducaoZ& dm, int ImpFiscal, TDateTime Data, int CRZ,
                       const std::vector<TTotalizadorMes>& Totalizadores, int CRO, int COO, Currency GrandeTotal) {
    db::TDataSet& t = dm.TabelaPrincipal;
    t.FieldByName("IMPFISCAL_ID")->SetAsInteger(ImpFiscal);
    t.FieldByName("DATA")->SetAsDateTime(Data);
    t.FieldByName("CRZ")->SetAsInteger(CRZ);
    if (CRO != 0) t.FieldByName("CRO")->SetAsInteger(CRO);
    if (COO != 0) t.FieldByName("COO")->SetAsInteger(COO);
    if (GrandeTotal != Currency()) t.FieldByName("GRANDE_TOTAL")->SetAsCurrency(GrandeTotal);
    Currency bruta;
    for (const TTotalizadorMes& z : Totalizadores) bruta += z.Valor;
    t.FieldByName("VENDA_BRUTA")->SetAsCurrency(bruta);
    db::TDataSet& d = dm.TabelaDetalhe;
    for (const TTotalizadorMes& z : Totalizadores) {
        d.Append();
        d.FieldByName("CODIGO_TOTALIZADOR")->SetAsString(z.Codigo);
        d.FieldByName("VALOR")->SetAsCurrency(z.Valor);
        d.Post();
    }
}

// One item of quantity 1 makes the document's total equal to Valor, and zero instalments mean it
// is paid on entry. No dialogs are passed, so Chave must not be one that raises the download
// question.
int NovaContaComprada(db::TIBDatabase& bd, int Fornecedor, const char* Modelo, const char* Produto, int Numero,
                      TDateTime Emissao, TDateTime Entrada, Currency Valor, double Aliquota, int CFOP,
                      const std::string& Chave) {
    return GravarCompraMes(bd, nullptr, Fornecedor, Modelo, Numero, Emissao, Entrada, Chave,
                           {{Produto, 1, Valor, CFOP, Aliquota}}, 0);
}

// The product is created the first time it is asked for, with Total as both its purchase and its
// sale price, and later calls reuse it.
int NovaCompraComST(db::TIBDatabase& bd, ui::TScriptedInteraction& dialogos, int Fornecedor, int Numero,
                    TDateTime Data, const char* Produto, Currency Total, int CFOP, Currency BaseST, Currency ST) {
    if (Valor(bd, std::string("select count(*) from PRODUTOS where CODIGO = '") + Produto + "'") == "0") {
        // Kept in a variable because the product struct takes only a pointer to the text, used
        // twice on the next line.
        const std::string preco = rtl::NumberToText(Total.ToDouble());
        NovoProduto(bd, {Produto, "REFRIGERANTE COLA 2L", "22021000", preco.c_str(), preco.c_str()}, Fornecedor);
    }
    // The key's CNPJ comes from the register, so any supplier will do. Punctuation is taken out:
    // "77.889.900/0001-66" becomes 77889900000166.
    const std::string cnpj = rtl::SomenteNumeros(Valor(bd, "select CPF_CNPJ from PESSOAS where CODIGO = " +
                                                          std::to_string(Fornecedor)));
    // The first two digits of a city's IBGE code are its state: 3550308, São Paulo, gives 35. The
    // joins need the supplier to have an address with a city.
    const int uf = std::stoi(Valor(bd, "select substring(C.IBGE from 1 for 2) from PESSOAS P join ENDERECOS E on "
                                       "E.ID = P.ENDERECO join CIDADES C on C.CODIGO = E.CIDADE where P.CODIGO = " +
                                       std::to_string(Fornecedor)));
    // The item's own ICMS rate is 0 and the tax travels in BaseST and ST. ST must be above zero,
    // or the item is entered as an ordinary one.
    return GravarCompraMes(bd, &dialogos, Fornecedor, "55", Numero, Data, Data,
                           MontarChaveAcesso(uf, Data, cnpj, 1, Numero, 1, 20000000 + Numero, 55),
                           {{Produto, 1, Total, CFOP, 0, BaseST, ST}}, 0);
}

// The right is granted for the length of this method and given up when it ends, also when the
// deletion throws.
void ExcluirCompra(db::TIBDatabase& bd, int NumPedido) {
    // By a user with the right to delete entries.
    const rtl::TFlagGuard direito(Usuario.ExcluirEntrada);
    auto dm = NovoModulo<TDMCompras>(bd);
    // Excluir runs only when the entry was found, so a wrong number cannot delete the record the
    // module happens to stand on. Not found and refused give the same message.
    if (!dm->Localizar("NUMPEDIDO", std::to_string(NumPedido)) || !dm->Excluir())
        throw rtl::Exception(rtl::Format("A compra %d não foi excluída", {NumPedido}));
}

// For codes a document is about to use and a new database lacks, such as the 6357 of the month's
// freight; it has to run before that document is entered.
void NovoCFOP(db::TIBDatabase& bd, int CFOP, const std::string& Natureza) {
    auto dm = NovoModulo<TDMCFOP>(bd);
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("CFOP")->SetAsInteger(CFOP);
    dm->TabelaPrincipal.FieldByName("NATUREZA_OPERACAO")->SetAsString(Natureza);
    if (!dm->Gravar()) throw rtl::Exception(rtl::Format("O CFOP %d não foi gravado", {CFOP}));
}

// Saved through the module as a user would, then marked authorised by SQL, the same two steps as
// NotaDaVenda. Gives the document's ID.
int NovoCTeEmitido(db::TIBDatabase& bd, int Remetente, int Destinatario, TDateTime Emissao, Currency Valor,
                   double Aliquota, int CFOP, double AliquotaDestino, const TTipoCTe& Tipo) {
    auto dm = NovoModulo<TDMConhecimento>(bd);
    dm->Novo();
    auto C = [&](const char* c) -> db::TField& { return *dm->TabelaPrincipal.FieldByName(c); };
    C("EMISSAO").SetAsDateTime(Emissao);
    C("HORA_EMISSAO").SetAsString("10:00");
    C("CFOP").SetAsInteger(CFOP);
    C("CODIGO_REMETENTE").SetAsInteger(Remetente);
    C("CODIGO_DESTINATARIO").SetAsInteger(Destinatario);
    C("PRESTACAO_VALOR").SetAsCurrency(Valor);
    C("TOMADOR").SetAsInteger(Tipo.Tomador);
    C("CTE_FINALIDADE").SetAsInteger(Tipo.Finalidade);
    if (!Tipo.Complementado.empty()) C("CHAVE_CTE_COMPLEMENTADO").SetAsString(Tipo.Complementado);
    C("ICMS_CST").SetAsString("00");
    C("ICMS").SetAsFloat(Aliquota);
    // Zero means there is no tax for the destination state, and both fields stay as the module
    // left them. Otherwise the whole value is the base there as well.
    if (AliquotaDestino > 0) {
        C("ICMS_BC_UF_DEST").SetAsCurrency(Valor);
        C("ICMS_UF_DEST").SetAsFloat(AliquotaDestino);
    }
    if (!dm->Gravar()) throw rtl::Exception("O conhecimento não foi gravado");
    const int id = C("ID").AsInteger();
    const int numero = C("NUMERO").AsInteger();
    // Built after the save, because NUMERO is not chosen here and is read back from the saved
    // record. Number 1 gets the numeric code 30000001.
    const std::string chave = MontarChaveAcesso(53, Emissao, "12345678000195", 1, numero, 1, 30000000 + numero, 57);
    // The protocol ends in the document's number in three digits: number 1 gives 153250000009001.
    // Up to 999 that makes the 15 digits of a protocol.
    Executar(bd, {rtl::Format("update CONHECIMENTO set SITUACAO = 0, CTE_CHAVE = '%s', CTE_PROTOCOLO_AUTORIZACAO = "
                              "'153250000009%03d', CTE_DATAHORA_AUTORIZACAO = '%s 10:30:00' where ID = %d",
                              {chave, numero, rtl::FormatDateTime("yyyy-mm-dd", Emissao), id})});
    return id;
}

// The error output is joined to the normal one, so a checker's complaint or a failure to start
// shows up in the text the test prints.
std::string ExecutarComando(const std::string& Comando, int& Codigo) {
    std::string saida;
    FILE* p = ::popen((Comando + " 2>&1").c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) saida.append(buf, n);
    // Called after the output was read to its end, so the command is not held up on a full pipe.
    // What comes back is the wait status and not the plain exit code: on Linux an exit code of 1
    // arrives as 256. Callers should compare it with 0 and nothing else.
    Codigo = ::pclose(p);
    return saida;
}

// Like the two other checkers here, gives the script's text and leaves its status in Codigo, zero
// meaning accepted. The path is quoted so that it may contain blanks.
std::string VerificarSPED(const std::string& Arquivo, int& Codigo) {
    return ExecutarComando(std::string(QUARV_PYTHON) + " " QUARV_DECLARATIONS_DIR "/tools/verificar_sped.py '" +
                               Arquivo + "'",
                           Codigo);
}

std::string VerificarSintegra(const std::string& Arquivo, int& Codigo) {
    return ExecutarComando(std::string(QUARV_PYTHON) + " " QUARV_DECLARATIONS_DIR "/tools/verificar_sintegra.py '" +
                               Arquivo + "'",
                           Codigo);
}

// Damages a copy of the file 40 times, at random, and demands that the external checker and the
// writer's own rules agree on each result. Neither is taken as the truth: a damage that both
// accept passes as well. Linhas needs at least two lines and Valores at least one value, since the
// draws divide by those counts. Gives how many damaged files were refused.
int JulgarEstragosAoAcaso(const std::vector<std::string>& Linhas, const std::vector<size_t>& Preferidas,
                          const std::vector<std::string>& Valores, const std::string& Arquivo,
                          std::string (*Verificador)(const std::string& Arquivo, int& Codigo),
                          std::vector<std::string> (*Regras)(const std::vector<std::string>& Linhas)) {
    const char* env = std::getenv("QUARV_SEMENTE");
    // Fixed by default, so runs are repeatable. QUARV_SEMENTE tries other damages, and the failure
    // message prints the seed, which is what to put there to see the same failure again.
    const unsigned semente = env ? static_cast<unsigned>(std::strtoul(env, nullptr, 10)) : 173u;
    std::mt19937 sorteio(semente);
    // Gives 0 to n - 1. The generator's sequence is laid down by the C++ standard while its
    // distributions are not, so the plain remainder makes a seed mean the same damage on each
    // platform.
    auto ate = [&](size_t n) { return static_cast<size_t>(sorteio() % n); };
    int recusados = 0;
    for (int rodada = 0; rodada < 40; ++rodada) {
        std::vector<std::string> l = Linhas;
        std::string feito;
        // About half the rounds hit one of the preferred lines, given as indexes from 0. The
        // others take any line but the first: with 10 lines, an index from 1 to 9.
        const size_t k = ate(2) == 0 && !Preferidas.empty() ? Preferidas[ate(Preferidas.size())] : 1 + ate(l.size() - 1);
        // One round in four deletes the line, one in four repeats it beside itself, and the
        // remaining half falls to the default and changes a field.
        switch (ate(4)) {
        case 0:
            feito = "apagada a linha " + std::to_string(k + 1);
            l.erase(l.begin() + static_cast<std::ptrdiff_t>(k));
            break;
        case 1:
            feito = "repetida a linha " + std::to_string(k + 1);
            l.insert(l.begin() + static_cast<std::ptrdiff_t>(k), l[k]);
            break;
        default: {
            // Splits the line into its fields. One with nothing after its first field has nothing
            // to change, and "continue" leaves the round without a check, so fewer than 40 may be
            // judged.
            std::vector<std::string> c = declaracoes::CamposDelimitados(l[k]);
            if (c.size() < 2) continue;
            // Starts at 1, so the first field, the record's name, stays and the line is still read
            // as the same record.
            const size_t campo = 1 + ate(c.size() - 1);
            const std::string& novo = Valores[ate(Valores.size())];
            // Written before the field is overwritten, since it quotes the old value. Line and
            // field are counted from 1 here, while k and campo count from 0.
            feito = "linha " + std::to_string(k + 1) + " campo " + std::to_string(campo + 1) + ": '" + c[campo] +
                    "' -> '" + novo + "'";
            c[campo] = novo;
            // The outer bars are put back: the fields "C100", "X", "1" become "|C100|X|1|".
            std::string r = "|";
            for (const std::string& v : c) r += v + "|";
            l[k] = r;
        }
        }
        std::string texto;
        for (const std::string& x : l) texto += x + "\r\n";
        rtl::WriteFileBytes(Arquivo, texto);
        int codigo = 0;
        const std::string saida = Verificador(Arquivo, codigo);
        const std::vector<std::string> faltas = Regras(l);
        std::string lista;
        for (const std::string& f : faltas) lista += f + "\n";
        // Compares two yes-or-no answers, "the checker refused" and "the rules found a fault", so
        // either one standing alone fails. It is an EXPECT so that the remaining rounds still run,
        // and so that the method can give its count.
        EXPECT_EQ(codigo != 0, !faltas.empty()) << "semente " << semente << ", rodada " << rodada << ": " << feito
                                                << "\nverificador:\n" << saida << "\nescritor:\n" << lista;
        recusados += codigo != 0;
    }
    // Lets the test also demand that some files were refused; without that, damages that change
    // nothing would pass unnoticed.
    return recusados;
}

std::string VerificarEFD(const std::string& Arquivo, int& Codigo) {
    return ExecutarComando(std::string(QUARV_PYTHON) + " " QUARV_DECLARATIONS_DIR
                           "/tools/verificar_efd_contribuicoes.py '" + Arquivo + "'",
                           Codigo);
}

// The shared test database with the company's CNPJ and state registration filled in. The update
// runs once per program, by way of the static; if it throws, the static stays unset and the next
// call tries again.
db::TIBDatabase& BaseEmpresaSPED() {
    db::TIBDatabase& bd = BaseParametros();
    static const bool pronta = [&] {
        Executar(bd, {std::string("update PARAMETROS set CNPJ = '") + cnpjEmpresa +
                      "', INSCEST = '07.345.678/001-55' where EMPRESA = 1"});
        return true;
    }();
    (void)pronta;
    return bd;
}

// Enters the month each time it is called, in the database given. MesFiscal is the one that enters
// it once and shares it.
TMesFiscal EntrarMesFiscal(db::TIBDatabase& bd, ui::TScriptedInteraction& dialogos) { return EntrarMes(bd, dialogos); }

void ProdutoDeVendaDoMes(db::TIBDatabase& bd, const TProdutoVendaMes& p, int Fornecedor) {
    // The unit as the month's basic registers enter theirs.
    Executar(bd, {std::string("update or insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('") + p.Unidade +
                  "', '" + p.Unidade + "', 1) matching (UNIDADE)"});
    // The values follow the order of TProdutoMes, with a fixed purchase price of 1.00 and type 0,
    // goods for resale. Null rates pass through and leave the product's fields alone.
    NovoProduto(bd, {p.Codigo, p.Descricao, "22071090", "1.00", p.Venda, 0, p.Unidade, p.CST, p.AliquotaPIS, p.AliquotaCOFINS},
                Fornecedor);
}

// Reads the values from the real purchases window, so a test can compare them with what a tax file
// accepts without keeping a second list.
std::vector<std::string> ModalidadesFreteDaJanela(db::TIBDatabase& bd) {
    std::vector<std::string> modos;
    auto* compras = ui::New<TDMCompras>(nullptr, &bd);
    auto* janela = ui::New<TFormCompras>(nullptr, compras, false);
    for (int i = 0; i < janela->cbModalidadeFrete->Values().Count(); ++i)
        modos.push_back(janela->cbModalidadeFrete->Values()[i]);
    // The window goes before the module it works on.
    ui::Free(janela);
    ui::Free(compras);
    return modos;
}

// A cash sale (term 1), whose price comes from the product; hence the empty value in the converted
// items. Gives the sale's number, ready for NotaAutorizadaDaVenda.
int VendaDoMes(db::TIBDatabase& bd, int Cliente, TDateTime Data, const std::vector<TItemVendaMes>& Itens) {
    std::vector<TItemMes> itens;
    for (const TItemVendaMes& i : Itens) itens.push_back({i.Produto, i.Quantidade, "", i.PDesconto});
    // Typed by the month's salesman, as the month's own sales.
    const TVendedorDoMes vendedor;
    return NovaVenda(bd, Cliente, 1, Data, itens);
}

int NotaAutorizadaDaVenda(db::TIBDatabase& bd, const std::string& Modelo, int Venda, int Numero, TDateTime Data) {
    // The number fills the last eight digits: note 7 gets 153250000000007. Numbers 101 to 104
    // would repeat protocols of the month's own notes.
    return NotaDaVenda(bd, Modelo, Venda, Numero, Data, rtl::Format("1532500%08d", {Numero}));
}

// Works in two stages: the goods come back as a purchase entry of type DV with the client in the
// supplier's place, and the company then issues its own model 55 note from that entry. The inner
// block ends the purchases module before the note is generated. Gives the note's ID.
int DevolucaoDeClienteEmitida(db::TIBDatabase& bd, int Cliente, int Venda, TDateTime Data,
                              const std::vector<TItemVendaMes>& Itens, int Numero, int* Entrada) {
    const int venda = Venda;
    int numPedido = 0;
    {
        auto dm = NovoModulo<TDMCompras>(bd);
        dm->Novo();
        auto T = [&](const char* c) -> db::TField& { return *dm->TabelaPrincipal.FieldByName(c); };
        auto I = [&](const char* c) -> db::TField& { return *dm->TabelaDetalhe.FieldByName(c); };
        T("TIPO").SetAsString("DV");
        T("FORNECEDOR").SetAsInteger(Cliente);
        T("TIPO_NOTA_FISCAL").SetAsInteger(0);
        T("DATAFATURA").SetAsDateTime(Data);
        T("DATAENTRADA").SetAsDateTime(Data);
        // Each item of the sale by its order and item, as the return's items
        // are typed: the rest comes from the sale.
        for (size_t k = 0; k < Itens.size(); ++k) {
            // Itens[k] is returned against item k + 1 of the sale, so the list must follow the
            // sale's order from its first item; only the quantity may differ. The product is
            // filled in here just when the link to the sale has not brought it.
            dm->TabelaDetalhe.Append();
            I("PEDIDO_NUMERO").SetAsInteger(venda);
            I("PEDIDO_ITEM").SetAsInteger(static_cast<int>(k + 1));
            if (I("PRODUTO").IsNull()) I("PRODUTO").SetAsString(Itens[k].Produto);
            I("QUANT").SetAsFloat(Itens[k].Quantidade);
            dm->TabelaDetalhe.Post();
        }
        dm->GerarParcelas(1, 1, "", "", "COMPRAS", 0, 0, Data);
        if (!dm->Gravar()) throw rtl::Exception("A entrada da devolução não foi gravada");
        numPedido = T("NUMPEDIDO").AsInteger();
    }
    // Optional: null when the caller does not need the entry. It is handed over before the note is
    // generated, so the caller has it even if that step throws.
    if (Entrada) *Entrada = numPedido;
    TDMNotaFiscal dm(nullptr, &bd);
    dm.Usuario = 501;
    const TDadosAdicionais dados;
    const TOpcoesNotaFiscal opcoes;
    // The list holds the entry's NUMPEDIDO and not a sale's number, and the third argument is 6
    // where NotaDaVenda passes 0.
    const int id = dm.GerarNotaFiscal("55", "1", 6, 0, "", {std::to_string(numPedido)}, Numero, 1, 0, 1, 9, 0, Data,
                                      Data, dados, opcoes);
    const std::string chave = MontarChaveAcesso(53, Data, "12345678000195", 1, Numero, 1, 20000000 + Numero, 55);
    // The authorisation is written as NotaDaVenda writes it, at 10:30 of the note's day, with a
    // protocol formed as in NotaAutorizadaDaVenda.
    Executar(bd, {rtl::Format("update NOTASFISCAIS set SITUACAO = 0, NFE_PROTOCOLO_AUTORIZACAO = '1532500%08d', "
                              "NFE_CHAVE = '%s', NFE_DATAHORA_AUTORIZACAO = '%s 10:30:00', NFE_TIPO_EMISSAO = '1' "
                              "where ID_NOTAFISCAL = %d",
                              {Numero, chave, rtl::FormatDateTime("yyyy-mm-dd", Data), id})});
    return id;
}

int TNotasDoTeste::Nova(const std::string& Modelo, int Cliente, TDateTime Data, const std::vector<TItemVendaMes>& Itens,
                        int Numero, int Situacao) {
    // The sale is entered first and its number feeds the note. The ID is stored before the
    // situation changes, so the destructor removes the note even if that update throws.
    Ids.push_back(NotaAutorizadaDaVenda(bd, Modelo, VendaDoMes(bd, Cliente, Data, Itens), Numero, Data));
    // The note is first authorised, which is situation 0, and then moved to the one asked for. A
    // note in another situation therefore still has its key and protocol.
    if (Situacao != 0)
        Executar(bd, {rtl::Format("update NOTASFISCAIS set SITUACAO = %d where ID_NOTAFISCAL = %d", {Situacao, Ids.back()})});
    return Ids.back();
}

// Removes the notes so that they do not enter the files and totals of later tests. The items go
// before the note they belong to. The sales made for them stay.
TNotasDoTeste::~TNotasDoTeste() {
    for (int id : Ids)
        Executar(bd, {"delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL = " + std::to_string(id),
                      "delete from NOTASFISCAIS where ID_NOTAFISCAL = " + std::to_string(id)});
}

// The ordinary assessment: the kind is left at its default of 0, so no state and no obligation row
// are involved.
int ApuracaoICMSDoMes(db::TIBDatabase& bd, int Ano, int Mes) { return NovaApuracaoICMS(bd, Ano, Mes); }

void ContabilistaDaEmpresa(db::TIBDatabase& bd) { NovoContabilista(bd); }

// Used by the ICMS and the IPI assessments alike. The record must already be open for editing, and
// the recalculations come after it, as they need the month.
void MesDaApuracao(db::TDataSet& Apuracao, int Ano, int Mes) {
    Apuracao.FieldByName("MES")->SetAsInteger(Mes);
    Apuracao.FieldByName("ANO")->SetAsInteger(Ano);
}

// The first call enters the month and later ones get the same object, so the tests share one set
// of documents and must not change it for each other. The dialogs matter to that first call alone.
const TMesFiscal& MesFiscal(ui::TScriptedInteraction& dialogos) {
    // An entry that failed left its rows behind: entering it again would stop
    // on them ("CPF/CNPJ já cadastrado"), so every later test is given the
    // first failure instead.
    static std::string falha;
    if (!falha.empty()) throw rtl::Exception("O mês fiscal dos testes não foi entrado: " + falha);
    try {
        // A static whose initialiser throws counts as not initialised and would run again at the
        // next call; the check on falha above is what prevents that.
        static const TMesFiscal mes = EntrarMes(BaseEmpresaSPED(), dialogos);
        return mes;
    } catch (const std::exception& e) {
        // The first test sees the original exception, rethrown unchanged, and later ones see its
        // text inside the message above.
        falha = e.what();
        throw;
    }
}

}  // namespace quarv::teste

