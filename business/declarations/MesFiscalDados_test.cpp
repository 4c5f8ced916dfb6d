// The fixture month of the tax-file tests (MesFiscalTeste.h), entered into
// the test database. Also compiled into the test programs of the
// libraries that write tax files from it.
#include "business/declarations/MesFiscalTeste.h"
#include "business/declarations/ApuracaoICMSDados.h"
#include "business/declarations/ApuracaoIPIDados.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "business/invoices/NotaFiscalDados.h"
#include "business/products/ProdutosDados.h"
#include "business/purchases/DadosCompras.h"
#include "business/sales/VendasDados.h"
#include "common/BaseTesteParametros.h"
#include "common/PastasTeste.h"
#include "common/Usuario.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "framework/CadastroTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Math.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/UiTest.h"
#include "registers/CidadesDados.h"
#include "registers/ContatosDados.h"
#include "registers/ProfissionaisDados.h"

using namespace quarv;
using rtl::Currency;
using rtl::EncodeDate;
using rtl::TDateTime;

namespace quarv::teste {

namespace {

const char* const cnpjEmpresa = "12.345.678/0001-95";

Currency Reais(const char* valor) { return Currency::FromDouble(rtl::TextToNumber(valor)); }

// The small registers a user sets up before the first document: section,
// unit, client class, terms, the seller, the tax rules and the company's
// settings for sales, purchases and notes.
void CadastrosBasicos(db::TIBDatabase& bd) {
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

struct TPessoaMes {
    const char* Nome;
    char Tipo;           // 'J' or 'F'
    const char* Documento;
    const char* IE;      // empty: not a contributor
    const char* Rua;
    const char* Bairro;
    const char* CEP;
    const char* Cidade;
    const char* UF;
    bool Fornecedor;
};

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
        dm->dstClientes.FieldByName("LIMITE")->SetAsCurrency(Currency(50000));
    }
    db::TDataSet& e = dm->dstPessoaEndereco;
    e.FieldByName("LOGRADOURO")->SetAsString(p.Rua);
    e.FieldByName("NUMERO")->SetAsString("100");
    e.FieldByName("BAIRRO")->SetAsString(p.Bairro);
    e.FieldByName("CEP")->SetAsString(p.CEP);
    e.FieldByName("CIDADE")->SetAsInteger(CodigoCidade(p.Cidade, p.UF, &bd));
    // The registration is checked against the address's state.
    if (*p.IE) {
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

struct TProdutoMes {
    const char* Codigo;
    const char* Descricao;
    const char* NCM;
    const char* Compra;
    const char* Venda;
};

void NovoProduto(db::TIBDatabase& bd, const TProdutoMes& p, int fornecedor) {
    TModulo<TDMProdutos> dm(ui::New<TDMProdutos>(nullptr, false, false, false));
    dm->SetBancoDados(&bd);
    dm->Novo();
    db::TDataSet& t = dm->TabelaPrincipal;
    t.FieldByName("CODIGO")->SetAsString(p.Codigo);
    t.FieldByName("DESCRICAO")->SetAsString(p.Descricao);
    t.FieldByName("SECAO")->SetAsInteger(1);
    t.FieldByName("UNIDADE")->SetAsString("UN");
    t.FieldByName("FORNECEDOR_CUSTO")->SetAsInteger(fornecedor);
    t.FieldByName("NCM")->SetAsString(p.NCM);
    t.FieldByName("PIS_CST")->SetAsString("01");
    t.FieldByName("COFINS_CST")->SetAsString("01");
    t.FieldByName("PCOMPRA")->SetAsCurrency(Reais(p.Compra));
    t.FieldByName("PVISTA")->SetAsCurrency(Reais(p.Venda));
    dm->PrepararTributacaoEstado();
    dm->dstTributacaoEstado.FieldByName("TRIB_SAIDA")->SetAsInteger(1);
    if (!dm->Gravar()) throw rtl::Exception(std::string("O produto não foi gravado: ") + p.Codigo);
    // The rule for sales to Goiás; the products window has no page for the
    // other states' rules yet.
    Executar(bd, {std::string("update or insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA, TRIB_ENTRADA, "
                              "ALIQ_INTERNA, REDUCAO_BC_INTERNA) values ('") +
                  p.Codigo + "', 'GO', 2, 2, 19, 0) matching (PRODUTO, UF)"});
}

int NovaApuracaoICMS(db::TIBDatabase& bd, int ano, int mes) {
    auto dm = NovoModulo<TDMApuracaoICMS>(bd);
    dm->Novo();
    db::TDataSet& t = dm->TabelaPrincipal;
    t.FieldByName("ANO")->SetAsInteger(ano);
    t.FieldByName("MES")->SetAsInteger(mes);
    dm->RecalcularCreditos();
    dm->RecalcularDebitos();
    if (!dm->Gravar()) throw rtl::Exception("A apuração do ICMS não foi gravada");
    return t.FieldByName("ID")->AsInteger();
}

void NovaApuracaoIPI(db::TIBDatabase& bd, int ano, int mes) {
    auto dm = NovoModulo<TDMApuracaoIPI>(bd);
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("ANO")->SetAsInteger(ano);
    dm->TabelaPrincipal.FieldByName("MES")->SetAsInteger(mes);
    dm->RecalcularApuracao();
    if (!dm->Gravar()) throw rtl::Exception("A apuração do IPI não foi gravada");
}

struct TItemMes {
    const char* Produto;
    double Quantidade;
    const char* Valor;   // unit value of a purchase (a sale takes the product's price)
};

// A purchase entry of the supplier's NF-e with its key, ICMS at 12 % and its
// instalments: one paid in cash at entry, or that many on term, 30 days apart.
int NovaCompra(db::TIBDatabase& bd, ui::TScriptedInteraction& dialogos, int fornecedor, int numero,
               TDateTime emissao, TDateTime entrada, const std::vector<TItemMes>& itens, int parcelas) {
    auto dm = NovoModulo<TDMCompras>(bd);
    dm->Novo();
    auto T = [&](const char* c) -> db::TField& { return *dm->TabelaPrincipal.FieldByName(c); };
    auto I = [&](const char* c) -> db::TField& { return *dm->TabelaDetalhe.FieldByName(c); };
    T("TIPO").SetAsString("CP");
    T("FORNECEDOR").SetAsInteger(fornecedor);
    T("TIPO_NOTA_FISCAL").SetAsInteger(1);
    T("DATAFATURA").SetAsDateTime(emissao);
    T("DATAENTRADA").SetAsDateTime(entrada);
    const std::string chave =
        MontarChaveAcesso(35, emissao, "77889900000166", 1, numero, 1, 10000000 + numero, 55);
    dialogos.ExpectMessage("Deseja fazer o download do documento fiscal?", ui::mrNo);
    T("CHAVE_DFE").SetAsString(chave);
    for (const TItemMes& i : itens) {
        dm->TabelaDetalhe.Append();
        I("PRODUTO").SetAsString(i.Produto);
        I("QUANT").SetAsFloat(i.Quantidade);
        I("VALORUNIT").SetAsCurrency(Reais(i.Valor));
        I("CFOP").SetAsInteger(2102);
        I("CST_ICMS").SetAsString("000");
        I("BASECALC_ICMS").SetAsCurrency(I("VALORTOTAL").AsCurrency());
        I("ICMS").SetAsFloat(12);
        I("ALIQ_ICMS").SetAsFloat(12);
        I("VALOR_ICMS").SetAsCurrency(rtl::RoundCurrHalfUp(I("VALORTOTAL").AsCurrency() * 0.12, 2));
        dm->TabelaDetalhe.Post();
    }
    // "&2 Dados Fiscais" > "&Recalcular": the entry's fiscal records.
    dm->TabelaPrincipal.FieldByName("MODELO")->SetAsString("55");
    dm->TabelaPrincipal.FieldByName("SERIE")->SetAsString("1");
    dm->TabelaPrincipal.FieldByName("NOTAFISCAL")->SetAsInteger(numero);
    dm->RecalcularDadosFiscais(nullptr);
    if (parcelas == 0) dm->GerarParcelas(1, 1, "", "", "COMPRAS", 0, 0, entrada);
    else dm->GerarParcelas(5, parcelas, "", "", "COMPRAS", 0, 30, rtl::IncDay(entrada, 30));
    if (!dm->Gravar()) throw rtl::Exception(rtl::Format("A compra da nota %d não foi gravada", {numero}));
    return dm->TabelaPrincipal.FieldByName("NUMPEDIDO")->AsInteger();
}

int NovaVenda(db::TIBDatabase& bd, int cliente, int prazo, TDateTime data, const std::vector<TItemMes>& itens) {
    TModulo<TDMVendas> dm(ui::New<TDMVendas>(nullptr));
    dm->SetBancoDados(&bd);
    dm->Novo();
    auto C = [&](const char* c) -> db::TField& { return *dm->TabelaPrincipal.FieldByName(c); };
    C("CLIENTE").SetAsInteger(cliente);
    C("DATA").SetAsDateTime(data);
    C("PRAZO").SetAsInteger(prazo);
    for (const TItemMes& i : itens) {
        dm->TabelaDetalhe.Append();
        dm->TabelaDetalhe.FieldByName("PRODUTO")->SetAsString(i.Produto);
        dm->TabelaDetalhe.FieldByName("QUANT")->SetAsFloat(i.Quantidade);
        dm->TabelaDetalhe.Post();
    }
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
int NotaDaVenda(db::TIBDatabase& bd, const std::string& modelo, int venda, int numero, TDateTime data,
                const std::string& protocolo) {
    TDMNotaFiscal dm(nullptr, &bd);
    dm.Usuario = 501;
    const TDadosAdicionais dados;
    const TOpcoesNotaFiscal opcoes;
    const int destinacao = modelo == "65" ? 0 : 1;
    const int id = dm.GerarNotaFiscal(modelo, "1", 0, 0, "", {std::to_string(venda)}, numero, destinacao, 0, 1, 9, 0,
                                      data, data, dados, opcoes);
    const std::string chave = MontarChaveAcesso(53, data, "12345678000195", 1, numero, 1, 20000000 + numero,
                                                std::stoi(modelo));
    db::TIBTransaction tr(&bd);
    db::TIBSQL q(&bd, &tr);
    tr.StartTransaction();
    q.SQL().SetText(
        "update NOTASFISCAIS set SITUACAO = :SITUACAO, NFE_PROTOCOLO_AUTORIZACAO = :NFE_PROTOCOLO_AUTORIZACAO, "
        "NFE_CHAVE = :NFE_CHAVE, NFE_DATAHORA_AUTORIZACAO = :NFE_DATAHORA_AUTORIZACAO, NFE_TIPO_EMISSAO = "
        ":NFE_TIPO_EMISSAO where ID_NOTAFISCAL = :ID_NOTAFISCAL");
    q.ParamByName("SITUACAO")->SetAsInteger(0);
    q.ParamByName("NFE_PROTOCOLO_AUTORIZACAO")->SetAsString(protocolo);
    q.ParamByName("NFE_CHAVE")->SetAsString(chave);
    q.ParamByName("NFE_DATAHORA_AUTORIZACAO")->SetAsDateTime(data + rtl::EncodeTime(10, 30, 0, 0));
    q.ParamByName("NFE_TIPO_EMISSAO")->SetAsString("1");
    q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(id);
    q.ExecQuery();
    tr.Commit();
    return id;
}

TMesFiscal EntrarMes(db::TIBDatabase& bd, ui::TScriptedInteraction& dialogos) {
    TMesFiscal m;
    m.DataInicial = EncodeDate(2025, 1, 1);
    m.DataFinal = EncodeDate(2025, 1, 31);
    m.CNPJ = cnpjEmpresa;
    CadastrosBasicos(bd);
    const TUsuario antes = Usuario;
    Usuario = TUsuario{};
    Usuario.Codigo = 501;
    Usuario.Nome = "VENDEDOR MARCOS";
    Usuario.Master = 1;
    struct TRestaurar {
        const TUsuario& u;
        ~TRestaurar() { Usuario = u; }
    } restaurar{antes};

    NovoContabilista(bd);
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
    for (const TProdutoMes& p : produtos) {
        NovoProduto(bd, p, m.Fornecedor);
        m.Produtos.push_back(p.Codigo);
    }

    m.Compras.push_back(NovaCompra(bd, dialogos, m.Fornecedor, 3101, EncodeDate(2025, 1, 3), EncodeDate(2025, 1, 6),
                                   {{"1001", 100, "18.00"}, {"1002", 200, "5.50"}}, 0));
    m.Compras.push_back(NovaCompra(bd, dialogos, m.Fornecedor, 3102, EncodeDate(2025, 1, 7), EncodeDate(2025, 1, 8),
                                   {{"1003", 300, "4.80"}, {"1001", 50, "18.50"}}, 2));

    // December's purchase: the stock of 31 December that a February file lists.
    m.Compras.push_back(NovaCompra(bd, dialogos, m.Fornecedor, 3099, EncodeDate(2024, 12, 18), EncodeDate(2024, 12, 20),
                                   {{"1001", 10, "17.50"}}, 0));

    m.Vendas.push_back(NovaVenda(bd, m.ClienteDF, 1, EncodeDate(2025, 1, 10),
                                 {{"1001", 20, ""}, {"1002", 40, ""}}));
    m.Vendas.push_back(NovaVenda(bd, m.ClienteGO, 2, EncodeDate(2025, 1, 15),
                                 {{"1001", 30, ""}, {"1003", 100, ""}}));
    m.Vendas.push_back(NovaVenda(bd, m.Consumidor, 1, EncodeDate(2025, 1, 20), {{"1003", 2, ""}}));

    m.Notas.push_back(NotaDaVenda(bd, "55", m.Vendas[0], 1, EncodeDate(2025, 1, 10), "153250000000101"));
    m.Notas.push_back(NotaDaVenda(bd, "55", m.Vendas[1], 2, EncodeDate(2025, 1, 15), "153250000000102"));
    m.Notas.push_back(NotaDaVenda(bd, "65", m.Vendas[2], 1, EncodeDate(2025, 1, 20), "153250000000103"));

    // The ICMS assessment of each month the tests write, recalculated from
    // the documents and saved.
    for (int mes : {1, 2, 3, 4}) m.Apuracoes.push_back(NovaApuracaoICMS(bd, 2025, mes));
    NovaApuracaoIPI(bd, 2025, 1);
    return m;
}

}  // namespace

std::string ExecutarComando(const std::string& Comando, int& Codigo) {
    std::string saida;
    FILE* p = ::popen((Comando + " 2>&1").c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) saida.append(buf, n);
    Codigo = ::pclose(p);
    return saida;
}

std::string VerificarSPED(const std::string& Arquivo, int& Codigo) {
    return ExecutarComando(std::string(QUARV_PYTHON) + " " QUARV_DECLARATIONS_DIR "/tools/verificar_sped.py '" +
                               Arquivo + "' " QUARV_DECLARATIONS_DIR "/data/SPEDFiscal.tsv",
                           Codigo);
}

std::string VerificarSintegra(const std::string& Arquivo, int& Codigo) {
    return ExecutarComando(std::string(QUARV_PYTHON) + " " QUARV_DECLARATIONS_DIR "/tools/verificar_sintegra.py '" +
                               Arquivo + "'",
                           Codigo);
}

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

TMesFiscal EntrarMesFiscal(db::TIBDatabase& bd, ui::TScriptedInteraction& dialogos) { return EntrarMes(bd, dialogos); }

const TMesFiscal& MesFiscal(ui::TScriptedInteraction& dialogos) {
    static const TMesFiscal mes = EntrarMes(BaseEmpresaSPED(), dialogos);
    return mes;
}

}  // namespace quarv::teste

