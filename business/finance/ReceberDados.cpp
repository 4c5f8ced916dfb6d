/*
 * Keeps accounts receivable: the master dataset holds the titles of RECEBER, the detail dataset
 * the receipts of the current title in RECEBIMENTOS. The constructor builds fields, statements and
 * event handlers, and the rules then run inside those handlers as values change. A change in a
 * receipt moves its amount and commission, and posting it adds the difference from the values last
 * read to the title's totals. FInterno counts writes made by the module itself, which handlers
 * testing it do not take for typing, and the remembered accepted values are where a refused change
 * returns. In a save, AntesGravar notes what PostarDataSets is about to change, for AntesConfirmar
 * to use.
 */
#include "business/finance/ReceberDados.h"

#include <array>
#include <cmath>
#include <utility>

#include "business/finance/AutorizacaoFinanceiro.h"
#include "business/finance/CamposFinanceiro.h"
#include "business/finance/ContasDados.h"
#include "business/finance/FormaPagamentoDados.h"
#include "business/finance/RenegociacaoReceberDados.h"
#include "common/FuncoesSQL.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/AbrirCadastro.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/EdicaoData.h"
#include "framework/JanelasCadastro.h"
#include "framework/ControlesCadastro.h"
#include "framework/DadosMCadastroQUARV.h"
#include "framework/EdicaoMemoIni.h"
#include "framework/Interfaces.h"
#include "platform/db/ConsultaCacheada.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Graphics.h"
#include "registers/CentroCustoDados.h"
#include "registers/FuncionariosDados.h"
#include "registers/GrupoDados.h"
#include "registers/PessoasDados.h"

// The boletos' numbers of a title, in the select and as the column's
// expression.
#define SQL_LISTA_NOSSO_NUMERO \
    "cast(substring((select list(BR.NOSSO_NUMERO, ', ') from BOLETOS_RECEBER BR " \
    "where BR.RECEBER_NUMDOC = RC.NUMDOC) from 1 for 100) as varchar(100))"

namespace quarv {

using db::TDataSetState;
using db::TFieldType;
using rtl::Currency;

namespace {

// The columns written for a title. VALORREC, JUROS, DESCONTO and the other totals that
// espelharTotais moves are left out, so those movements reach the screen and not the update
// statement. NUMFATURA is left out too, which lets the update test the stored value to tell
// whether the title came from a sale.
constexpr const char* ColunasTitulo[] = {
    "CARENCIA", "CLIENTE", "COBRADOR", "DATA_SITUACAO", "DATAEMISSAO", "DATALANCTO", "DATAVENCTO", "EXCLUIR",
    "FORMAPAGTO", "HISTORICO", "NUMDOC", "OBSERVACOES", "PERC_COMISSAO_ATUAL", "PROMOCIONAL", "SITUACAO",
    "TAXA_COBRANCA_ATUAL", "TAXAJUROS", "VALOR", "RECEITA", "GRUPO", "CENTRO_CUSTO", "MES_REFERENCIA", "TAXAMULTA"};
// Kept from the stored row when the title came from a sale.
constexpr const char* ColunasComerciais[] = {"CLIENTE", "DATAEMISSAO", "DATALANCTO", "DATAVENCTO", "FORMAPAGTO",
                                             "HISTORICO", "NUMDOC", "PROMOCIONAL", "VALOR", "MES_REFERENCIA"};
// DATA_CREDITO is not written from here: it is worked out on screen from DATAREC and DIAS_CREDITO
// and read back with the select. The joined names and COMPENSACAO_ID are also read without being
// saved.
constexpr const char* ColunasRecebimento[] = {
    "NUMDOC", "NUMREC", "DATAREC", "MULTAREC", "JUROREC", "DESCONTO", "VALORREC", "FORMA_PAGAMENTO", "CONTA",
    "CARTEIRA", "DIAS_CREDITO", "TAXA_CUSTODIA", "CONFIRMADO", "RESPONSAVEL", "COBRADOR", "TAXA_COBRANCA",
    "PERC_COMISSAO", "VALOR_COMISSAO", "REPASSAR_VALOR_COMISSAO"};

// Ends without a where clause, so that a caller can append its own, as prepararAtualizacaoTitulos
// does. The alias RC has to stay, because the fields' origins are built with it. The left joins
// keep a title that lacks a debtor, collector, cost centre or invoice. When ULTREC is null the
// last join finds no receipt, and the columns of FR come back null.
std::string selectTitulos() {
    return "select RC.NUMDOC, RC.DATAEMISSAO, RC.DATALANCTO, RC.SITUACAO, RC.DATA_SITUACAO, RC.CLIENTE,\n"
           "RC.DATAVENCTO, RC.MES_REFERENCIA, RC.TAXAMULTA, RC.TAXAJUROS, RC.CARENCIA, RC.DATA_CARENCIA,\n"
           "RC.FORMAPAGTO, RC.RECEITA, RC.GRUPO, RC.CENTRO_CUSTO, RC.HISTORICO, RC.VALOR, RC.VALOR_MULTA, RC.JUROS,\n"
           "RC.DESCONTO, RC.PROMOCIONAL, RC.TAXA_COBRANCA, RC.VALOR_COMISSAO, RC.VALORREC, RC.VALOR_RENEGOCIADO,\n"
           "RC.COBRADOR, RC.TAXA_COBRANCA_ATUAL, RC.PERC_COMISSAO_ATUAL, RC.NUMFATURA, RC.VALORFATURA,\n"
           "RC.OBSERVACOES, RC.ULTREC, RC.EXCLUIR, RC.ID_NOTAFISCAL, RC.FICHA_PESSOA, RC.RENEGOCIACAO_NUMERO,\n"
           "RC.RENEGOCIACAO_PARCELA, RC.AGENDA_COBRANCA, RC.NUMPARCELA, RC.VALORREC_CONFIRMADO, RC.VALOR_DEVIDO,\n"
           "CL.NOME_RAZAOSOCIAL NOME_CLIENTE, FP.SIGLA SIGLA_FP, FP.DESCRICAO DESCRICAO_FP,\n"
           "CC.DESCRICAO DESCRICAO_CCUSTO, CB.NOME_RAZAOSOCIAL NOME_COBRADOR, NF.NUMERO NOTAFISCAL,\n"
           "iif(RC.FICHA_PESSOA is null, 0, 1) VINC_FICHA, FR.CODIGO FPRB, FR.SIGLA SIGLA_FPRB,\n"
           "FR.DESCRICAO DESCRICAO_FPRB,\n"
           SQL_LISTA_NOSSO_NUMERO " LISTA_NOSSO_NUMERO\n"
           "from RECEBER RC\n"
           "left join PESSOAS CL on (CL.CODIGO = RC.CLIENTE)\n"
           "left join FORMA_PAGAMENTO FP on (FP.CODIGO = RC.FORMAPAGTO)\n"
           "left join CENTRO_CUSTO CC on (CC.CODIGO = RC.CENTRO_CUSTO)\n"
           "left join PESSOAS CB on (CB.CODIGO = RC.COBRADOR)\n"
           "left join NOTASFISCAIS NF on (NF.ID_NOTAFISCAL = RC.ID_NOTAFISCAL)\n"
           // the method of the last receipt: the latest number of the latest day
           "left join FORMA_PAGAMENTO FR on (FR.CODIGO = (select first 1 RL.FORMA_PAGAMENTO from RECEBIMENTOS RL\n"
           "  where RL.NUMDOC = RC.NUMDOC and RL.DATAREC = RC.ULTREC order by RL.NUMREC desc))";
}

// Pads the instalment with zeros on the left up to the given digits, so that the numbers sort in
// order as text: "123", 2 and 2 digits give "123/02". A number already that long is left as it is.
std::string numeroParcela(const std::string& numero, int i, int digitos) {
    std::string n = std::to_string(i);
    if (static_cast<int>(n.size()) < digitos) n = std::string(static_cast<size_t>(digitos) - n.size(), '0') + n;
    return numero + "/" + n;
}

}  // namespace

// The position in the list is the code stored in SITUACAO, so the names cannot be put in another
// order. Codes are also tested as plain numbers elsewhere: 1 in TituloQuitado and TituloAtual, 2
// in TabelaDetalheAfterPost.
std::string NomeSituacaoReceber(int Situacao) {
    static const char* nomes[] = {"Pendente", "Quitada", "Em cobrança", "Advogado", "Perdida", "SPC/Serasa",
                                  "Em carteira"};
    // The limit is tied to the seven names above and has to grow with them. As the SITUACAO field
    // shows its text through this function, a stored code outside 0 to 6 raises the exception
    // already when the title is displayed.
    if (Situacao < 0 || Situacao > 6) throw rtl::Exception("Situação da conta a receber fora do limite");
    return nomes[Situacao];
}

// The inner join means that a person who is not in CLIENTES, or whose class does not exist, gives
// no row; the charges are then returned just as the structure was constructed, without an error.
// validarCliente copies the result to the title.
TEncargosClasse EncargosClasseCliente(int Cliente, db::TIBDatabase* BancoDados) {
    TEncargosClasse e;
    ConsultarLinhas(
        "select CC.TAXAJUROS, CC.MULTA_ATRASO, CC.CARENCIA from CLIENTES CL\n"
        "inner join CLASSESCLI CC on (CL.CLASSE = CC.CODIGO)\nwhere CL.CODIGO = :CLIENTE",
        [&](db::TIBSQL& q) { q.ParamByName("CLIENTE")->SetAsInteger(Cliente); },
        [&](db::TIBSQL& q) {
            e.TaxaJuros = q.Fields(0)->AsFloat();
            e.TaxaMulta = q.Fields(1)->AsFloat();
            e.Carencia = q.Fields(2)->AsInteger();
        },
        BancoDados);
    return e;
}

// The result stays 0 when no title has this number, so a caller can tell a missing title without
// an exception.
int DevedorDoTitulo(const std::string& NumDoc, db::TIBDatabase* BancoDados) {
    int cliente = 0;
    ConsultarLinhas(
        "select CLIENTE from RECEBER where NUMDOC = :NUMDOC",
        [&](db::TIBSQL& q) { q.ParamByName("NUMDOC")->SetAsString(NumDoc); },
        [&](db::TIBSQL& q) { cliente = q.Fields(0)->AsInteger(); }, BancoDados);
    return cliente;
}

namespace {
// Held inside the function so that it is created at the first call. A unit may then register its
// printouts during static initialisation, whatever the order in which the units are initialised.
TImpressoesReceber& impressoesReceber() {
    static TImpressoesReceber i;
    return i;
}
}  // namespace

// Replaces the whole set: a second call with some handlers left empty drops those registered
// before. The print methods therefore test the handler they need at the moment of printing.
void RegistrarImpressoesReceber(TImpressoesReceber Impressoes) { impressoesReceber() = std::move(Impressoes); }
const TImpressoesReceber& ImpressoesReceber() { return impressoesReceber(); }

// The way the module writes its own values. FInterno goes along with the assignment, and the
// OnChange handlers that test it leave such a write alone; a plain SetAs call, in contrast, is
// treated like typing and runs the rules. Choosing between the two is a decision about behaviour,
// not style.
void TDMReceber::definir(db::TField& Campo, const rtl::Variant& Valor) { AtribuirCalculado(Campo, Valor, FInterno); }

// Only fields, statements and handlers are built here. The links to the look-up modules wait for
// DataModuleCreate, which makes them when the module is not in internal mode.
TDMReceber::TDMReceber(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMReceber");
    prepararRenegociacoes();
    prepararSelecao();
    prepararAgenda();
    prepararClientes();
    prepararTitulos();
    prepararAtualizacaoTitulos();
    prepararRecebimentos();
}

// The titles' fields, their checks and their calculated charges.
void TDMReceber::prepararTitulos() {
    db::TIBDataSet& t = TabelaPrincipal;
    // The origin carries the alias RC of selectTitulos. Several joined tables have columns of the
    // same name, such as DESCRICAO or NOME_RAZAOSOCIAL, so a condition built from a field needs
    // the qualified name.
    auto campo = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, int tag = 0,
                     bool obrigatorio = false) {
        db::TField* f = AdicionarCampo(t, nome, tipo, tamanho, rotulo, tag, obrigatorio);
        f->Origin = std::string("RC.") + nome;
        return f;
    };
    auto valor = [&](const char* nome, const char* rotulo, bool somenteLeitura = false) {
        db::TField* f = campo(nome, TFieldType::ftBCD, 4, rotulo);
        f->DisplayFormat = ",0.00";
        f->ReadOnly = somenteLeitura;
        return f;
    };
    campo("NUMDOC", TFieldType::ftString, 11, "Nº documento", 1, true)->OnValidate = [this](db::TField& f) {
        // Typing the stored number again while editing has to pass: the row itself already holds
        // it in the table, and the availability check below would find it taken.
        if (TabelaPrincipal.State() == TDataSetState::dsEdit && !f.OldValue().IsNull() &&
            f.OldValue().AsString() == f.AsString())
            return;
        if (!ChavePrincipalDisponivel())
            throw rtl::Exception(rtl::Format("%s '%s' já está cadastrado", {f.DisplayLabel(), f.AsString()}));
    };
    campo("DATAEMISSAO", TFieldType::ftDate, 0, "Emissão");
    campo("DATALANCTO", TFieldType::ftDate, 0, "Lançamento");
    campo("SITUACAO", TFieldType::ftInteger, 0, "Situação")->OnGetText = [](db::TField& f, std::string& s, bool) {
        s = f.IsNull() ? std::string() : f.AsString() + "-" + NomeSituacaoReceber(f.AsInteger());
    };
    // Guards against moving the status date back. With 10 May accepted and 3 May typed, the user
    // is asked; on yes, FExcluirHistorico makes AntesConfirmar delete the later history. An
    // emptied date counts as 0 and so is earlier as well. The question is asked when editing, not
    // when inserting, and the deletion uses the date the title has at saving time.
    campo("DATA_SITUACAO", TFieldType::ftDate, 0, "Data da situação")->OnChange = [this](db::TField& f) {
        if (FInterno) return;
        const rtl::TDateTime nova = f.IsNull() ? 0 : f.AsDateTime();
        if (TabelaPrincipal.State() == TDataSetState::dsEdit && FDataSituacaoAceita > 0 && nova < FDataSituacaoAceita) {
            if (ui::MessageDlg("Data da situação informada é inferior à data da situação anterior.\r\n"
                               "Histórico de situação futuro para este lançamento será excluído assim que for "
                               "gravado.\r\nEssa operação é IRREVERSÍVEL!\r\n\r\nDeseja continuar?",
                               ui::mtConfirmation, ui::mbYesNo, ui::mbYes) != ui::mrYes) {
                // The accepted date is put back before the exception, so that the field does not
                // keep the refused one. Being a write of the module, it does not ask the question
                // again.
                definir(f, FDataSituacaoAceita);
                throw rtl::Exception("Operação cancelada pelo usuário");
            }
            FExcluirHistorico = true;
        }
        FDataSituacaoAceita = nova;
    };
    campo("CLIENTE", TFieldType::ftInteger, 0, "# Devedor")->OnValidate = [this](db::TField& f) { validarCliente(f); };
    t.FieldByName("CLIENTE")->DisplayFormat = "00000";
    campo("DATAVENCTO", TFieldType::ftDate, 0, "Vencimento");
    ConfigurarMesReferencia(*campo("MES_REFERENCIA", TFieldType::ftFixedChar, 6, "Mês de referência"));
    campo("TAXAMULTA", TFieldType::ftFloat, 0, "Multa por atraso %")->DisplayFormat = "##0.##%";
    db::TField* taxaJuros = campo("TAXAJUROS", TFieldType::ftBCD, 3, "Taxa de juros");
    taxaJuros->DisplayFormat = "##0.###%";
    // Lowering the rate needs authorisation, raising it does not; the grace days below work the
    // other way round, since more days favour the debtor. The remembered value moves when the
    // change is accepted, so the next change is measured from it and not from the stored one.
    taxaJuros->OnChange = [this](db::TField& f) {
        if (alteracaoAceita(f, FTaxaJurosAceita, f.AsFloat() < FTaxaJurosAceita,
                            rtl::Format("Alteração de taxa de juros, de %f%% para %f%%", {FTaxaJurosAceita, f.AsFloat()})))
            FTaxaJurosAceita = f.AsFloat();
    };
    campo("CARENCIA", TFieldType::ftInteger, 0, "Carência (dias)")->OnChange = [this](db::TField& f) {
        if (alteracaoAceita(f, FCarenciaAceita, f.AsInteger() > FCarenciaAceita,
                            rtl::Format("Inclusão de carência juros no recebimento, de %d para %d",
                                        {static_cast<int>(FCarenciaAceita), f.AsInteger()})))
            FCarenciaAceita = f.AsFloat();
    };
    campo("DATA_CARENCIA", TFieldType::ftDate, 0, "Data carência")->ReadOnly = true;
    campo("FORMAPAGTO", TFieldType::ftInteger, 0, "# Forma de pagamento do título");
    campo("RECEITA", TFieldType::ftString, 50, "Receita");
    campo("GRUPO", TFieldType::ftString, 50, "Grupo");
    // Blank text clears the cost centre.
    campo("CENTRO_CUSTO", TFieldType::ftString, 20, "Centro de custo")->OnSetText = [](db::TField& f,
                                                                                      const std::string& texto) {
        if (rtl::Trim(texto).empty()) f.Clear();
        else f.SetAsString(texto);
    };
    campo("HISTORICO", TFieldType::ftString, 40, "Histórico");
    valor("VALOR", "Valor R$");
    valor("VALOR_MULTA", "Multa R$", true);
    valor("JUROS", "Juros R$")->OnChange = [this](db::TField& f) {
        if (alteracaoAceita(f, FJurosAceito, f.AsCurrency() < FJurosAceito,
                            rtl::Format("Redução de juros em título, de R$ %2.2f para R$ %2.2f",
                                        {FJurosAceito.ToDouble(), f.AsFloat()})))
            FJurosAceito = f.AsCurrency();
    };
    valor("DESCONTO", "Desconto R$")->OnChange = [this](db::TField& f) {
        if (alteracaoAceita(f, FDescontoAceito, f.AsCurrency() > FDescontoAceito,
                            rtl::Format("Inclusão de desconto em título, de R$ %2.2f para R$ %2.2f",
                                        {FDescontoAceito.ToDouble(), f.AsFloat()})))
            FDescontoAceito = f.AsCurrency();
    };
    campo("PROMOCIONAL", TFieldType::ftBCD, 4, "Desconto promocional R$", 0, true)->DisplayFormat = ",0.00";
    valor("TAXA_COBRANCA", "Taxa de cobrança R$", true);
    valor("VALOR_COMISSAO", "Comissão R$", true);
    valor("VALORREC", "Valor recebido R$", true);
    valor("VALOR_RENEGOCIADO", "Valor renegociado R$", true);
    campo("COBRADOR", TFieldType::ftInteger, 0, "# Cobrador");
    valor("TAXA_COBRANCA_ATUAL", "Taxa de cobrança atual R$");
    campo("PERC_COMISSAO_ATUAL", TFieldType::ftFloat, 0, "Comissão atual %");
    campo("NUMFATURA", TFieldType::ftInteger, 0, "Nº fatura");
    valor("VALORFATURA", "Valor da fatura R$", true);
    campo("OBSERVACOES", TFieldType::ftMemo, 0, "Observações");
    campo("ULTREC", TFieldType::ftDate, 0, "Data do último recebimento")->ReadOnly = true;
    campo("EXCLUIR", TFieldType::ftFixedChar, 1, "Excluir")->Visible = false;
    for (const char* n : {"ID_NOTAFISCAL", "FICHA_PESSOA", "RENEGOCIACAO_NUMERO", "RENEGOCIACAO_PARCELA", "NUMPARCELA"})
        campo(n, TFieldType::ftInteger, 0, n);
    campo("AGENDA_COBRANCA", TFieldType::ftDateTime, 0, "Agenda de cobrança");
    valor("VALORREC_CONFIRMADO", "Valor recebido confirmado R$", true);
    valor("VALOR_DEVIDO", "Valor devido (gravado) R$", true);
    // Joined columns name their origin themselves, as the prefix RC would point to a column that
    // RECEBER does not have.
    auto juntado = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, const char* origem) {
        return AdicionarCampoOrigem(t, nome, tipo, tamanho, rotulo, origem);
    };
    juntado("NOME_CLIENTE", TFieldType::ftString, 120, "Nome do devedor", "CL.NOME_RAZAOSOCIAL");
    juntado("SIGLA_FP", TFieldType::ftString, 3, "Sigla", "FP.SIGLA");
    juntado("DESCRICAO_FP", TFieldType::ftString, 60, "Forma de pagamento", "FP.DESCRICAO");
    juntado("DESCRICAO_CCUSTO", TFieldType::ftString, 40, "Descrição do centro de custo", "CC.DESCRICAO");
    juntado("NOME_COBRADOR", TFieldType::ftString, 120, "Nome do cobrador", "CB.NOME_RAZAOSOCIAL");
    juntado("NOTAFISCAL", TFieldType::ftInteger, 0, "Nota fiscal", "NF.NUMERO");
    juntado("VINC_FICHA", TFieldType::ftInteger, 0, "Lançamento em ficha", "iif(RC.FICHA_PESSOA is null, 0, 1)");
    juntado("FPRB", TFieldType::ftInteger, 0, "# Forma do último recebimento", "FR.CODIGO");
    juntado("SIGLA_FPRB", TFieldType::ftString, 3, "Sigla do último recebimento", "FR.SIGLA");
    juntado("DESCRICAO_FPRB", TFieldType::ftString, 60, "Forma do último recebimento", "FR.DESCRICAO");
    // Its expression, so that the searches can look in it.
    juntado("LISTA_NOSSO_NUMERO", TFieldType::ftString, 100, "Nosso número", SQL_LISTA_NOSSO_NUMERO)->ReadOnly =
        true;
    // Neither the debtor's name nor the abbreviation is stored with the title. Text typed in them
    // is a search, which the two handlers turn into a value for CLIENTE or FORMAPAGTO.
    t.FieldByName("NOME_CLIENTE")->OnChange = [this](db::TField& f) { nomeClienteDigitado(f); };
    t.FieldByName("SIGLA_FP")->OnChange = [this](db::TField& f) { siglaDigitada(f); };
    // A revenue gives its group, a group its cost centre (when they have
    // one); the receipts are written again with the title.
    LigarClassificacao(t, "RECEITA", FBancoDados, [this] {
        if (FInterno) return false;
        classificacaoAlterada();
        return true;
    });
    // These have to exist before FCampos is filled below, which looks them up by name.
    for (const char* n : {"DEVIDO", "CPROMOCIONAL", "VALOR_COMISSAO_ATUAL"}) {
        db::TField* f = t.AddField(n, TFieldType::ftBCD, 4, db::TFieldKind::fkCalculated);
        f->DisplayFormat = ",0.00";
    }
    t.FieldByName("DEVIDO")->SetDisplayLabel("Valor devido R$");
    t.FieldByName("CPROMOCIONAL")->Visible = false;
    t.FieldByName("VALOR_COMISSAO_ATUAL")->SetDisplayLabel("Comissão atual R$");
    // Filled by position, so the order must follow the declaration of TCamposTitulo. The members
    // are field pointers, and two swapped entries would compile and read the wrong column. Keeping
    // the pointers spares the look-up by name each time the row is calculated.
    FCampos = {t.FieldByName("CARENCIA"),          t.FieldByName("SITUACAO"),
               t.FieldByName("VALOR"),             t.FieldByName("VALOR_MULTA"),
               t.FieldByName("JUROS"),             t.FieldByName("DESCONTO"),
               t.FieldByName("PROMOCIONAL"),       t.FieldByName("TAXA_COBRANCA"),
               t.FieldByName("VALOR_COMISSAO"),    t.FieldByName("VALORREC"),
               t.FieldByName("VALOR_RENEGOCIADO"), t.FieldByName("DATAVENCTO"),
               t.FieldByName("ULTREC"),            t.FieldByName("TAXAMULTA"),
               t.FieldByName("TAXAJUROS"),         t.FieldByName("PERC_COMISSAO_ATUAL"),
               t.FieldByName("TAXA_COBRANCA_ATUAL"), t.FieldByName("CPROMOCIONAL"),
               t.FieldByName("VALOR_COMISSAO_ATUAL"), t.FieldByName("DEVIDO")};
    // Values the title as of the store's current day, with the commission and collection fee now
    // set on it. DEVIDO is thus today's debt, while VALOR_DEVIDO is the stored column. The results
    // go to calculated fields, so browsing titles changes nothing in the table.
    t.OnCalcFields = [this](db::TDataSet&) {
        const TCamposTitulo& c = FCampos;
        const TEncargosReceber e = CalcularEncargos(TituloAtual(), DiaLojaPadrao(FBancoDados), FConcederDesconto, FCobrarComissaoCliente,
                                                    c.PercComissaoAtual->AsFloat(), c.TaxaCobrancaAtual->AsCurrency());
        c.CPromocional->SetAsCurrency(c.Promocional->AsCurrency());
        c.ValorComissaoAtual->SetAsCurrency(e.Comissao);
        c.Devido->SetAsCurrency(e.Total);
    };
}

// The order matters: DefinirSQLAtualizacao makes the statements first, and then the update alone
// is replaced by the one built here.
void TDMReceber::prepararAtualizacaoTitulos() {
    db::TIBDataSet& t = TabelaPrincipal;
    DefinirSQLAtualizacao(t, "RECEBER", std::vector<std::string>(std::begin(ColunasTitulo), std::end(ColunasTitulo)),
                          {"NUMDOC"}, selectTitulos() + "\nwhere RC.NUMDOC = :NUMDOC");
    // A title born of a sale keeps its commercial data whatever was typed.
    std::string modificar = "update RECEBER set\n";
    bool primeiro = true;
    for (const char* c : ColunasTitulo) {
        bool comercial = false;
        for (const char* k : ColunasComerciais) comercial = comercial || std::string(k) == c;
        // For VALOR this gives VALOR = iif(NUMFATURA is null, :VALOR, VALOR), so the database
        // itself decides from the stored row; for SITUACAO it gives SITUACAO = :SITUACAO. A new
        // column goes into ColunasTitulo, and into ColunasComerciais as well if a sale fixes it.
        modificar += std::string(primeiro ? "  " : ", ") + c + " = " +
                     (comercial ? std::string("iif(NUMFATURA is null, :") + c + ", " + c + ")" : std::string(":") + c) +
                     "\n";
        primeiro = false;
    }
    // The row is found by the number it had when read, since NUMDOC is itself among the columns
    // that may change.
    t.ModifySQL().SetText(modificar + "where NUMDOC = :OLD_NUMDOC");
    // A save that only adds or changes receipts leaves the title's row to
    // the database (its totals follow the receipts): it is written only when
    // one of its own columns changed, and locked otherwise, so that a second
    // station receiving the same title is told who holds it.
    t.SkipUnchangedModify = true;
    t.LockSQL().SetText("select NUMDOC from RECEBER where NUMDOC = :OLD_NUMDOC with lock");
}

// The receipts of the title: their fields, checks and descriptions, their
// statements and who may change them.
void TDMReceber::prepararRecebimentos() {
    db::TIBDataSet& d = TabelaDetalhe;
    auto rec = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, int tag = 0,
                   bool obrigatorio = false) { return AdicionarCampo(d, nome, tipo, tamanho, rotulo, tag, obrigatorio); };
    rec("NUMDOC", TFieldType::ftString, 11, "Nº Documento", 1, true);
    rec("NUMREC", TFieldType::ftInteger, 0, "#", 1, true);
    db::TField* data = rec("DATAREC", TFieldType::ftDate, 0, "Data Rec.");
    data->EditMask = "!99/99/9999;1;_";
    ExigirDataDeDinheiro(*data);
    data->OnChange = [this](db::TField& f) {
        // The rule runs first because it may refuse the date and put the earlier one back; the
        // credit date has to be counted from whichever date remains.
        regraDataRecebimento(f);
        atualizarDataCredito();
    };
    rec("MULTAREC", TFieldType::ftBCD, 4, "Multa R$")->OnChange = [this](db::TField& f) {
        alteracaoEncargo(f, FAceitos.Multa, 1, "Redução de multa no recebimento, de R$ %2.2f para R$ %2.2f", true);
    };
    rec("JUROREC", TFieldType::ftBCD, 4, "Juros R$")->OnChange = [this](db::TField& f) {
        alteracaoEncargo(f, FAceitos.Juros, 1, "Redução de juros no recebimento, de R$ %2.2f para R$ %2.2f", true);
    };
    rec("DESCONTO", TFieldType::ftBCD, 4, "Desconto R$")->OnChange = [this](db::TField& f) {
        alteracaoEncargo(f, FAceitos.Desconto, -1, "Inclusão de desconto no recebimento, de R$ %2.2f para R$ %2.2f",
                         false);
    };
    rec("VALORREC", TFieldType::ftBCD, 4, "Valor Rec. R$")->OnChange = [this](db::TField& f) { alteracaoValorRecebido(f); };
    db::TField* forma = rec("FORMA_PAGAMENTO", TFieldType::ftInteger, 0, "FP", 0, true);
    forma->OnValidate = [this](db::TField& f) { validarFormaRecebimento(f); };
    // Shown by its abbreviation; typed as its code or its abbreviation.
    forma->OnGetText = [this](db::TField& f, std::string& s, bool) {
        const std::string sigla = rtl::Trim(TabelaDetalhe.FieldByName("SIGLA_FP")->AsString());
        s = f.IsNull() ? std::string() : !sigla.empty() ? sigla : f.AsString();
    };
    forma->OnSetText = [this](db::TField& f, const std::string& texto) {
        const std::string t = rtl::Trim(texto);
        if (t.empty()) {
            f.Clear();
            return;
        }
        // Text made of digits is taken as a code, so an abbreviation made of digits alone cannot
        // be reached by typing it. A row of digits that does not convert to an integer falls
        // through to the search by abbreviation.
        if (int codigo = 0; t.find_first_not_of("0123456789") == std::string::npos && rtl::TryStrToInt(t, codigo)) {
            f.SetAsInteger(codigo);
            return;
        }
        rtl::Variant codigo;
        ConsultarLinhas(
            "select CODIGO from FORMA_PAGAMENTO where upper(SIGLA) = upper(:SIGLA) and SITUACAO = 1 order by CODIGO",
            [&](db::TIBSQL& q) { q.ParamByName("SIGLA")->SetAsString(t); },
            [&](db::TIBSQL& q) {
                // When several active methods share the abbreviation, the first row is kept, which
                // by the ordering is the one with the lowest code.
                if (codigo.IsNull()) codigo = q.Fields(0)->AsVariant();
            },
            FBancoDados);
        if (codigo.IsNull()) throw rtl::Exception(rtl::Format(MsgNaoEncontrado, {f.DisplayLabel(), t}));
        f.SetAsVariant(codigo);
    };
    rec("SIGLA_FP", TFieldType::ftString, 3, "FP");
    // The cash account gets its name without a query. The receipts' select does the same with the
    // literal 99999, so ContaCaixa and that literal have to agree, or the name would change once
    // the receipt is read again.
    rec("CONTA", TFieldType::ftInteger, 0, "Conta", 0, true)->OnChange = [this](db::TField& f) {
        std::string numero;
        if (!f.IsNull() && f.AsInteger() == ContaCaixa) numero = "CAIXA";
        else if (!f.IsNull())
            ConsultarLinhas(
                "select NUMERO from CONTAS where CODIGO = :CODIGO",
                [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(f.AsInteger()); },
                [&](db::TIBSQL& q) { numero = q.Fields(0)->AsString(); }, FBancoDados);
        definir(*TabelaDetalhe.FieldByName("DESCRICAO_CONTA"), numero);
    };
    rec("DESCRICAO_CONTA", TFieldType::ftString, 10, "Conta")->ReadOnly = true;
    // Filling in the field takes the confirmation away from the receipt. Emptying it again does
    // not bring the confirmation back.
    rec("CARTEIRA", TFieldType::ftString, 3, "Cart.")->OnChange = [this](db::TField& f) {
        if (!rtl::Trim(f.AsString()).empty()) definir(*TabelaDetalhe.FieldByName("CONFIRMADO"), 0);
    };
    rec("DIAS_CREDITO", TFieldType::ftInteger, 0, "Dias de crédito")->OnChange = [this](db::TField&) {
        atualizarDataCredito();
    };
    rec("DATA_CREDITO", TFieldType::ftDate, 0, "Crédito")->ReadOnly = true;
    rec("TAXA_CUSTODIA", TFieldType::ftBCD, 2, "Custódia");
    rec("CONFIRMADO", TFieldType::ftInteger, 0, "Conf.");
    rec("RESPONSAVEL", TFieldType::ftInteger, 0, "Responsável")->Visible = false;
    rec("COBRADOR", TFieldType::ftInteger, 0, "Cobrador");
    rec("TAXA_COBRANCA", TFieldType::ftBCD, 2, "Taxa Cob.")->OnChange = [this](db::TField& f) {
        alteracaoEncargo(f, FAceitos.Taxa, 1, "", false);
    };
    db::TField* perc = rec("PERC_COMISSAO", TFieldType::ftFloat, 0, "Com. %");
    perc->DisplayFormat = "##0.#%";
    perc->OnChange = [this](db::TField&) { recalcularComissao(); };
    rec("VALOR_COMISSAO", TFieldType::ftBCD, 2, "Com. R$");
    rec("REPASSAR_VALOR_COMISSAO", TFieldType::ftInteger, 0, "Com.")->OnChange = [this](db::TField&) {
        recalcularComissao();
    };
    rec("COMPENSACAO_ID", TFieldType::ftInteger, 0, "Comp. #")->ReadOnly = true;
    rec("NOME_RESPONSAVEL", TFieldType::ftString, 120, "Nome do responsável");
    rec("NOME_COBRADOR", TFieldType::ftString, 120, "Nome do cobrador");
    for (const char* n : {"DESCRICAO_RESPONSAVEL", "DESCRICAO_COBRADOR"})
        d.AddField(n, TFieldType::ftString, 15, db::TFieldKind::fkCalculated);
    d.FieldByName("DESCRICAO_RESPONSAVEL")->SetDisplayLabel("Resp.");
    d.FieldByName("DESCRICAO_COBRADOR")->SetDisplayLabel("Cobrador");
    // Each description is made again only when its code or name changed
    // (every change of a receipt's field recalculates the row).
    struct TDescricao {
        db::TField *Codigo, *Nome, *Destino;
        int UltimoCodigo = 0;
        std::string UltimoNome, Texto;
    };
    std::array<TDescricao, 2> descricoes = {
        TDescricao{d.FieldByName("RESPONSAVEL"), d.FieldByName("NOME_RESPONSAVEL"), d.FieldByName("DESCRICAO_RESPONSAVEL"),
                   0, {}, {}},
        TDescricao{d.FieldByName("COBRADOR"), d.FieldByName("NOME_COBRADOR"), d.FieldByName("DESCRICAO_COBRADOR"), 0, {},
                   {}}};
    // The handler owns its copy of the array, and mutable lets it remember the last texts between
    // calls. A code of zero, below zero or null gives an empty text. Otherwise the code takes at
    // least five digits, so 42 begins with "00042 - ". UltimoCodigo starts at 0, which no positive
    // code equals, so the first row is formatted.
    d.OnCalcFields = [descricoes](db::TDataSet&) mutable {
        for (TDescricao& x : descricoes) {
            const int codigo = x.Codigo->AsInteger();
            if (codigo <= 0) {
                x.Destino->SetAsString(std::string());
                continue;
            }
            std::string nome = x.Nome->AsString();
            if (codigo != x.UltimoCodigo || nome != x.UltimoNome) {
                x.Texto = rtl::Format("%5.5d - %s", {codigo, TruncarNaPalavra(nome, 10)});
                x.UltimoCodigo = codigo;
                x.UltimoNome = std::move(nome);
            }
            x.Destino->SetAsString(x.Texto);
        }
    };
    // NUMDOC is bound by abrirRecebimentos when the title changes. COMPENSACAO_ID is read here
    // because a value in it marks the receipt as closed to editing and deletion.
    d.SelectSQL().SetText(
        "select RB.NUMDOC, RB.NUMREC, RB.DATAREC, RB.MULTAREC, RB.JUROREC, RB.DESCONTO, RB.VALORREC,\n"
        "RB.FORMA_PAGAMENTO, FP.SIGLA SIGLA_FP, RB.CONTA,\n"
        "cast(iif(RB.CONTA = 99999, 'CAIXA', CT.NUMERO) as varchar(10)) DESCRICAO_CONTA, RB.CARTEIRA,\n"
        "RB.DIAS_CREDITO, RB.DATA_CREDITO, RB.TAXA_CUSTODIA, RB.CONFIRMADO, RB.RESPONSAVEL, RB.COBRADOR,\n"
        "RB.TAXA_COBRANCA, RB.PERC_COMISSAO, RB.VALOR_COMISSAO, RB.REPASSAR_VALOR_COMISSAO,\n"
        "(select first 1 CR.COMPENSACAO_ID from COMPENSACAO_RECEBIMENTOS CR\n"
        "  where CR.RECEBER_NUMDOC = RB.NUMDOC and CR.RECEBIMENTO_NUMREC = RB.NUMREC) COMPENSACAO_ID,\n"
        "RS.NOME_RAZAOSOCIAL NOME_RESPONSAVEL, CB.NOME_RAZAOSOCIAL NOME_COBRADOR\n"
        "from RECEBIMENTOS RB\n"
        "left join FORMA_PAGAMENTO FP on (FP.CODIGO = RB.FORMA_PAGAMENTO)\n"
        "left join CONTAS CT on (CT.CODIGO = RB.CONTA)\n"
        "left join PESSOAS RS on (RS.CODIGO = RB.RESPONSAVEL)\n"
        "left join PESSOAS CB on (CB.CODIGO = RB.COBRADOR)\n"
        "where RB.NUMDOC = :NUMDOC\norder by RB.NUMDOC, RB.NUMREC");
    DefinirSQLAtualizacao(d, "RECEBIMENTOS",
                          std::vector<std::string>(std::begin(ColunasRecebimento), std::end(ColunasRecebimento)),
                          {"NUMDOC", "NUMREC"});
    // Filled by position like FCampos, in the order that TCamposRecebimento declares, which is not
    // the order of the same columns in FCampos.
    FRecebimento = {d.FieldByName("VALORREC"),      d.FieldByName("MULTAREC"),       d.FieldByName("JUROREC"),
                    d.FieldByName("DESCONTO"),      d.FieldByName("TAXA_COBRANCA"),  d.FieldByName("VALOR_COMISSAO"),
                    d.FieldByName("REPASSAR_VALOR_COMISSAO"), d.FieldByName("PERC_COMISSAO")};
    // A receipt from an offsetting ("Compensação de Contas") stays as it is.
    auto compensado = [](db::TDataSet& ds) { return !ds.FieldByName("COMPENSACAO_ID")->IsNull(); };
    // Editing such a receipt stops silently, while deletion below explains itself first. Code that
    // goes through the receipts in a loop has to skip them, as classificacaoAlterada does, because
    // this Abort would end the loop.
    d.BeforeEdit = [compensado](db::TDataSet& ds) {
        if (compensado(ds)) rtl::Abort();
    };
    // Whoever edits a receipt becomes its responsible.
    d.AfterEdit = [this](db::TDataSet& ds) {
        // The test keeps the responsible person when classificacaoAlterada writes the receipts
        // again without anyone having touched them.
        if (!FInterno) ds.FieldByName("RESPONSAVEL")->SetAsInteger(Usuario.Codigo);
    };
    d.BeforeDelete = [this, compensado](db::TDataSet& ds) {
        if (compensado(ds)) {
            ui::MessageDlg("Recebimento não pode ser excluído pois é proveniente de uma \"Compensação de Contas\"",
                           ui::mtWarning, ui::mbOK);
            rtl::Abort();
        }
        // Taken before the deletion because the row is gone afterwards; TabelaDetalheAfterDelete
        // needs it to know whether the highest number was freed.
        FNumRecExcluido = ds.FieldByName("NUMREC")->AsInteger();
    };
}

// Prepares the list of renegotiations that the title took part in. Nothing is opened here:
// CarregarRenegociacoes binds the title and opens the query when the list is wanted.
void TDMReceber::prepararRenegociacoes() {
    db::TIBQuery& q = qryRenegociacoes;
    q.Name = "qryRenegociacoes";
    q.SetTransaction(&TRLocal);
    q.SQL().SetText(
        "select RR.NUMERO, RR.DATA, RT.VALOR_MULTA, RT.VALOR_JUROS, RT.VALOR_DESCONTO,\n"
        "RT.TAXA_COBRANCA, RT.VALOR_COMISSAO, RT.VALOR_RENEGOCIADO\n"
        "from RENEGOCIACAO_RECEBER_TITULO RT\n"
        "inner join RENEGOCIACAO_RECEBER RR on (RR.NUMERO = RT.NUMERO)\n"
        "where RT.NUMDOC_RECEBER = :NUMDOC\norder by RR.NUMERO");
    AdicionarCampo(q, "NUMERO", TFieldType::ftInteger, 0, "Renegociação nº")->DisplayFormat = "0000000";
    AdicionarCampo(q, "DATA", TFieldType::ftDate, 0, "Data");
    const std::pair<const char*, const char*> valores[] = {
        {"VALOR_MULTA", "Multa R$"},        {"VALOR_JUROS", "Juros R$"},         {"VALOR_DESCONTO", "Desconto R$"},
        {"TAXA_COBRANCA", "Taxa cob. R$"}, {"VALOR_COMISSAO", "Comissão R$"}, {"VALOR_RENEGOCIADO", "Valor renegociado R$"}};
    for (const auto& [nome, rotulo] : valores) AdicionarCampo(q, nome, TFieldType::ftBCD, 4, rotulo)->DisplayFormat = ",0.00";
}

std::string TDMReceber::GetSQLPrincipal() { return selectTitulos(); }
std::string TDMReceber::GetTabelaLog() { return "RECEBER"; }

// Whatever was read from the former database is closed before the queries are pointed at the new
// one, and the agenda's transaction is ended. The renegotiations are marked as not loaded, so that
// they are fetched again. Look-up modules are moved along if they already exist; the others get
// the database when first created.
void TDMReceber::AoAlterarBancoDados() {
    TDMCadastro1xNQUARV::AoAlterarBancoDados();
    if (qryRenegociacoes.Active()) qryRenegociacoes.Close();
    qryRenegociacoes.SetDatabase(TabelaPrincipal.Database());
    FRenegociacoesCarregadas = false;
    FecharSelecao();
    for (db::TIBQuery* q : {&QyTitulosAgendados, &QyAgenda})
        if (q->Active()) q->Close();
    if (TRAgenda.InTransaction()) TRAgenda.Commit();
    trSelecao.SetDefaultDatabase(FBancoDados);
    qrySelecao.SetDatabase(FBancoDados);
    if (TBClientes.Active()) TBClientes.Close();
    TBClientes.SetDatabase(TabelaPrincipal.Database());
    for (TDMCadastro* m : std::initializer_list<TDMCadastro*>{FDMFormas, FDMResponsaveis, FDMCobradores, FDMCentrosCusto})
        if (m) m->SetBancoDados(FBancoDados);
    std::unique_ptr<TParametros> temporario;
    // These options are read again because they belong to the database. If no parameters are
    // found, both keep the values they had.
    if (TParametros* p = ParametrosDoModulo(*this, temporario)) {
        FConcederDesconto = p->GetConcederDescontoRecebimentoAntecipado();
        FCobrarComissaoCliente = p->GetCobrarComissaoCobrancaDoCliente();
    }
}

bool TDMReceber::emEdicao() const { return db::InEditModes(TabelaPrincipal.State()); }

// A copy of the title's amounts for the calculations, taken from the dataset and so including
// edits not yet saved. A null date becomes 0, which stands for no date. As it is a copy,
// recalcularComissao can take amounts out of it without touching the title.
TTituloReceber TDMReceber::TituloAtual() {
    const TCamposTitulo& c = FCampos;
    auto data = [](const db::TField* f) { return f->IsNull() ? rtl::TDateTime(0) : f->AsDateTime(); };
    TTituloReceber r;
    r.Carencia = c.Carencia->AsInteger();
    r.Quitado = c.Situacao->AsInteger() == 1;
    r.Valor = c.Valor->AsCurrency();
    r.ValorMulta = c.ValorMulta->AsCurrency();
    r.Juros = c.Juros->AsCurrency();
    r.Desconto = c.Desconto->AsCurrency();
    r.Promocional = c.Promocional->AsCurrency();
    r.TaxaCobranca = c.TaxaCobranca->AsCurrency();
    r.ValorComissao = c.ValorComissao->AsCurrency();
    r.ValorRec = c.ValorRec->AsCurrency();
    r.ValorRenegociado = c.ValorRenegociado->AsCurrency();
    r.Vencimento = data(c.Vencimento);
    r.UltimoRecebimento = data(c.UltimoRecebimento);
    r.TaxaMulta = c.TaxaMulta->AsFloat();
    r.TaxaJuros = c.TaxaJuros->AsFloat();
    return r;
}

// Tells the OnChange handler whether to remember the new value. A refused change is undone here
// and gives false. A write by the module gives false too, without a question, so whoever writes
// that way must update the remembered value itself, as validarCliente and espelharTotais do.
bool TDMReceber::alteracaoAceita(db::TField& Campo, const rtl::Variant& Lembrado, bool Exige,
                                 const std::string& Mensagem) {
    if (FInterno) return false;
    if (Exige && !AutorizarAlteracao(*this, [](const TUsuario& u) { return u.AlterarJurosDescRec; }, Mensagem)) {
        definir(Campo, Lembrado);
        return false;
    }
    return true;
}

// Takes the stored title as the starting point for later comparisons. Without it, a change would
// be measured against the title shown before and could ask for authorisation wrongly or not at
// all. TabelaPrincipalNewRecord sets the same members for a new title.
void TDMReceber::lembrarTitulo() {
    db::TIBDataSet& t = TabelaPrincipal;
    FTaxaJurosAceita = t.FieldByName("TAXAJUROS")->AsFloat();
    FCarenciaAceita = t.FieldByName("CARENCIA")->AsInteger();
    FJurosAceito = t.FieldByName("JUROS")->AsCurrency();
    FDescontoAceito = t.FieldByName("DESCONTO")->AsCurrency();
    FSituacaoAceita = t.FieldByName("SITUACAO")->AsInteger();
    FDataSituacaoAceita = t.FieldByName("DATA_SITUACAO")->IsNull() ? 0 : t.FieldByName("DATA_SITUACAO")->AsDateTime();
    FNomeClienteLembrado = t.FieldByName("NOME_CLIENTE")->AsString();
}

// Brings the name and the charges of the debtor's class to the title. The exception for an unknown
// person comes before the first write, so a refused code leaves the title's charges as they were.
// Clearing the debtor changes neither name nor charges.
void TDMReceber::validarCliente(db::TField& Campo) {
    if (Campo.IsNull()) return;
    const TEncargosClasse e = EncargosClasseCliente(Campo.AsInteger(), FBancoDados);
    std::string sql = MontarSQLClientes();
    // The statement is the one used by the search, with its visibility condition. A person whom
    // the user may not see is therefore reported as not registered, even when the code is typed
    // directly.
    AdicionarCondicao(sql, ccAnd, "PE.CODIGO = :CODIGO");
    if (TBClientes.Active()) TBClientes.Close();
    TBClientes.SQL().SetText(sql);
    TBClientes.ParamByName("CODIGO")->SetAsInteger(Campo.AsInteger());
    TBClientes.Open();
    if (TBClientes.IsEmpty())
        throw rtl::Exception(rtl::Format("%s '%s' não cadastrado", {Campo.DisplayLabel(), Campo.AsString()}));
    const std::string nome = TBClientes.FieldByName("NOME_RAZAOSOCIAL")->AsString();
    db::TIBDataSet& t = TabelaPrincipal;
    definir(*t.FieldByName("NOME_CLIENTE"), nome);
    FNomeClienteLembrado = nome;
    // The class's rate and grace days become the accepted ones, so a debtor with a lower rate
    // needs no authorisation. If the class gives 2% and somebody then types 1%, that is a
    // reduction and is asked about.
    FTaxaJurosAceita = e.TaxaJuros;
    FCarenciaAceita = e.Carencia;
    definir(*t.FieldByName("TAXAMULTA"), e.TaxaMulta);
    definir(*t.FieldByName("TAXAJUROS"), e.TaxaJuros);
    definir(*t.FieldByName("CARENCIA"), e.Carencia);
}

// Starts the title with today's dates, status 0 and zero amounts. The remembered values are
// cleared with them, as they still belong to the title shown before.
void TDMReceber::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalNewRecord(DataSet);
    const rtl::TDateTime hoje = DiaLojaPadrao(FBancoDados);
    for (const char* c : {"DATAEMISSAO", "DATALANCTO", "DATAVENCTO"}) definir(*DataSet.FieldByName(c), hoje);
    definir(*DataSet.FieldByName("SITUACAO"), 0);
    for (const char* c : {"VALOR", "VALOR_MULTA", "JUROS", "DESCONTO", "VALORREC", "TAXA_COBRANCA", "VALOR_COMISSAO",
                          "TAXA_COBRANCA_ATUAL", "PERC_COMISSAO_ATUAL", "VALORFATURA", "PROMOCIONAL", "TAXAMULTA",
                          "TAXAJUROS", "VALOR_RENEGOCIADO", "CARENCIA"})
        definir(*DataSet.FieldByName(c), 0);
    FTaxaJurosAceita = FCarenciaAceita = 0;
    FJurosAceito = FDescontoAceito = rtl::Currency();
    FSituacaoAceita = 0;
    FDataSituacaoAceita = 0;
    FExcluirHistorico = false;
    FNomeClienteLembrado.clear();
    // During a save, PostarDataSets appends the further instalments and comes through here for
    // them. The receipts are not opened again for those rows.
    if (!FGravando) abrirRecebimentos();
}

// Opens the receipts of the current number; a title without a number yet uses an empty text. The
// highest receipt number found here is where TabelaDetalheNewRecord goes on counting. The cursor
// is put back on the first receipt afterwards.
void TDMReceber::abrirRecebimentos() {
    TabelaDetalhe.Close();
    db::TField* n = TabelaPrincipal.FieldByName("NUMDOC");
    TabelaDetalhe.ParamByName("NUMDOC")->SetAsString(n->IsNull() ? std::string() : n->AsString());
    TabelaDetalhe.Open();
    FMaiorNumRec = GetUltimoValor(TabelaDetalhe, "NUMREC");
    TabelaDetalhe.First();
}

// The renegotiations are dropped first, even for a new title or during a save, because they belong
// to the title just left. A title being inserted stops there, since its receipts and remembered
// values come from TabelaPrincipalNewRecord. For the others, the renegotiations are read again if
// their list is on show.
void TDMReceber::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    if (FRenegociacoesCarregadas) {
        qryRenegociacoes.Close();
        FRenegociacoesCarregadas = false;
    }
    if (FGravando || DataSet.State() == TDataSetState::dsInsert) return;
    abrirRecebimentos();
    lembrarTitulo();
    if (FRenegociacoesVisiveis) CarregarRenegociacoes();
}

// Asks for authorisation before the edit begins, so a refusal leaves the title in browse mode and
// forgets the supervisor. With no title to alter, the base class is left to answer. A pending
// deletion of status history is dropped, because it belonged to an earlier edit.
void TDMReceber::Alterar() {
    if (TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty() &&
        !AutorizarAlteracao(*this, [](const TUsuario& u) { return u.AlterarRec; },
                            rtl::Format("Alteração de conta a receber, documento: %s",
                                        {TabelaPrincipal.FieldByName("NUMDOC")->AsString()}))) {
        FSupervisor = 0;
        return;
    }
    TDMCadastro1xNQUARV::Alterar();
    FExcluirHistorico = false;
}

// Works like Alterar but with the right to delete. A refusal returns false before the base class
// has done anything.
bool TDMReceber::Excluir() {
    if (TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty() &&
        !AutorizarAlteracao(*this, [](const TUsuario& u) { return u.ExcluirRec; },
                            rtl::Format("Exclusão de conta a receber, documento: %s",
                                        {TabelaPrincipal.FieldByName("NUMDOC")->AsString()}))) {
        FSupervisor = 0;
        return false;
    }
    return TDMCadastro1xNQUARV::Excluir();
}

void TDMReceber::AntesGravar(bool& Cancelar) {
    TDMCadastro1xNQUARV::AntesGravar(Cancelar);
    if (Cancelar) return;
    db::TIBDataSet& t = TabelaPrincipal;
    // Noted now because posting takes the dataset out of the insert state, and AntesConfirmar
    // still has to know how the save began.
    FInserindo = t.State() == TDataSetState::dsInsert;
    const int situacao = t.FieldByName("SITUACAO")->AsInteger();
    // A change of status must carry its date: going from 0 to 3 with the date empty cancels the
    // save and puts the focus on the date. A new title with status 0 needs none. Saving a title
    // without touching its status is not held up either, even if its date is missing.
    if (!(FInserindo && situacao == 0) && situacao != FSituacaoAceita &&
        (t.FieldByName("DATA_SITUACAO")->IsNull() || t.FieldByName("DATA_SITUACAO")->AsDateTime() <= 0)) {
        db::TField* f = t.FieldByName("DATA_SITUACAO");
        ui::MessageDlg(rtl::Format("Valor do campo '%s' não pode ser vazio", {f->DisplayLabel()}), ui::mtError, ui::mbOK);
        FocarCampo(*this, *f);
        Cancelar = true;
        return;
    }
    // Both are kept because PostarDataSets rewrites NUMDOC with the instalment's suffix and sets
    // FNumeroParcelas back to 1, while AntesConfirmar needs the typed number and the original
    // count.
    FNumDocDigitado = t.FieldByName("NUMDOC")->AsString();
    FParcelasGravando = FInserindo ? FNumeroParcelas : 1;
}

// Has two paths. An edit, or a new title with fewer than two instalments, posts title and receipts
// and numbers the new receipts. A new title with several instalments is turned into that many
// rows, which may have no receipts yet.
void TDMReceber::PostarDataSets() {
    db::TIBDataSet& t = TabelaPrincipal;
    const int n = FNumeroParcelas;
    if (t.State() != TDataSetState::dsInsert || n < 2) {
        TDMCadastro1xNQUARV::PostarDataSets();
        // Another station may have received this title since it was read.
        FMaiorNumRec = NumerarNovosDetalhes("NUMREC", [&] {
            // Reads the highest number in the table itself, since FMaiorNumRec dates from when the
            // receipts were opened. A title without receipts gives 0 through coalesce.
            int gravado = 0;
            db::TIBSQL& q = db::ConsultaCacheada(
                *(FBancoDados ? FBancoDados : GetBancoDados()), "select coalesce(max(NUMREC), 0) from RECEBIMENTOS where NUMDOC = :NUMDOC");
            q.ParamByName("NUMDOC")->SetAsString(t.FieldByName("NUMDOC")->AsString());
            q.ExecQuery();
            gravado = q.Eof() ? 0 : q.Fields(0)->AsInteger();
            // The statement is kept in a cache and used again, so it has to be closed before
            // leaving.
            q.Close();
            return gravado;
        });
        return;
    }
    ConfirmarParcelas(n);
    // The digits needed by the highest instalment: 12 instalments need 2, so the numbers run from
    // /01 to /12.
    const int k = static_cast<int>(std::to_string(n).size());
    const std::string numero = rtl::Trim(t.FieldByName("NUMDOC")->AsString());
    // The typed number, the slash and the digits must fit the 11 characters of NUMDOC. With 12
    // instalments that leaves 8 characters for the number; with 9 or fewer, it leaves 9. Checked
    // before the first row is posted, so that nothing is half done.
    if (rtl::Length(numero) + 1 + k > 11)
        throw rtl::Exception("Quant. de dígitos no Nº Documento não será suficiente para todas as parcelas.");
    if (TabelaDetalhe.Active() && !TabelaDetalhe.IsEmpty())
        throw rtl::Exception(
            "Contas a receber com várias parcelas não podem ter recebimentos lançados neste momento. Retire o "
            "recebimento e grave as contas antes de baixá-las.");
    // Read before the first post, because Append moves to an empty row. The due date is not among
    // them, as it differs from one instalment to the next.
    const std::vector<TCampoParcela> copias =
        LerValoresParcela(t, {"DATAEMISSAO", "DATALANCTO", "SITUACAO", "DATA_SITUACAO", "CLIENTE", "FORMAPAGTO",
                              "TAXAMULTA", "TAXAJUROS", "CARENCIA", "RECEITA", "GRUPO", "CENTRO_CUSTO", "HISTORICO",
                              "VALOR", "COBRADOR", "TAXA_COBRANCA_ATUAL", "PERC_COMISSAO_ATUAL", "NOME_CLIENTE"});
    const rtl::TDateTime vencimento = t.FieldByName("DATAVENCTO")->AsDateTime();
    // The first instalment is the row already being inserted: it is renamed and goes through the
    // normal posting. The others are appended after it in the loop.
    definir(*t.FieldByName("NUMDOC"), numeroParcela(numero, 1, k));
    TDMCadastro1xNQUARV::PostarDataSets();
    for (int i = 2; i <= n; ++i) {
        t.Append();
        CopiarValoresParcela(t, copias, {"FORMAPAGTO", "COBRADOR"},
                             [this](db::TField& f, const rtl::Variant& v) { definir(f, v); });
        definir(*t.FieldByName("NUMDOC"), numeroParcela(numero, i, k));
        // Counted from the first due date and not from the previous one, so a short month does not
        // shift those that follow: 31 January gives the end of February, and then 31 March again.
        definir(*t.FieldByName("DATAVENCTO"), rtl::IncMonth(vencimento, i - 1));
        t.Post();
    }
    // Set back so that the next new title is not split as well.
    FNumeroParcelas = 1;
}

void TDMReceber::AntesConfirmar() {
    TDMCadastro1xNQUARV::AntesConfirmar();
    if (FInserindo && FParcelasGravando >= 2 && !FDesabilitarLog) {
        const int k = static_cast<int>(std::to_string(FParcelasGravando).size());
        // Rebuilds the numbers that PostarDataSets gave, with the same function and digits. It
        // stops before the last instalment, which is the row the dataset stands on after the loop
        // there: for 3 instalments, /1 and /2 are logged here.
        for (int i = 1; i < FParcelasGravando; ++i)
            GravarLogTabela('I', GetTabelaLog(), rtl::Variant(numeroParcela(rtl::Trim(FNumDocDigitado), i, k)), "",
                            &TRLocal);
    }
    FParcelasGravando = 1;
    if (FExcluirHistorico) {
        // Runs in TRLocal, the module's own transaction, before it is committed, so the history
        // goes together with the rest of the save or not at all. Entries dated on the status date
        // itself stay; those after it are removed.
        db::TIBSQL q(FBancoDados, &TRLocal);
        q.SQL().SetText("delete from SITUACAO_RECEBER where NUMDOC = :NUMDOC and DATA > :DATA_SITUACAO");
        q.ParamByName("NUMDOC")->SetAsString(TabelaPrincipal.FieldByName("NUMDOC")->AsString());
        q.ParamByName("DATA_SITUACAO")->SetAsDateTime(TabelaPrincipal.FieldByName("DATA_SITUACAO")->AsDateTime());
        q.ExecQuery();
        FExcluirHistorico = false;
    }
}

bool TDMReceber::TituloQuitado() { return TabelaPrincipal.FieldByName("SITUACAO")->AsInteger() == 1; }

// A title from a sale, from a renegotiation or entered through a person's record is not editable.
// For a sale this agrees with the update statement, which keeps the commercial columns whenever
// NUMFATURA is filled.
bool TDMReceber::TituloEditavel() {
    const db::TIBDataSet& t = TabelaPrincipal;
    return t.FieldByName("NUMFATURA")->IsNull() && t.FieldByName("RENEGOCIACAO_NUMERO")->IsNull() &&
           t.FieldByName("VINC_FICHA")->AsInteger() == 0;
}

// Looks at the receipts of the whole table, not those of this title. The prepared statement is
// kept between calls and made again when the database changes. With no receipts, max gives one row
// with a null, which is returned as 0.
rtl::TDateTime TDMReceber::UltimaDataRecebimentoGeral() {
    TRLocal.EnsureStarted();
    if (!FUltimaQuitacao || FUltimaQuitacao->Database() != FBancoDados) {
        FUltimaQuitacao = std::make_unique<db::TIBSQL>(FBancoDados, &TRLocal);
        FUltimaQuitacao->SQL().SetText("select max(DATAREC) ULTQUIT from RECEBIMENTOS");
    }
    db::TIBSQL& q = *FUltimaQuitacao;
    q.ExecQuery();
    const rtl::TDateTime r = q.Eof() || q.Fields(0)->IsNull() ? 0 : q.Fields(0)->AsDateTime();
    q.Close();
    return r;
}

// Goes through the receipts in memory, so those posted but not yet saved count too. Null dates are
// passed over, and 0 means that there is no dated receipt. The bookmark brings the cursor back,
// and the controls are held still meanwhile.
rtl::TDateTime TDMReceber::UltimaDataRecebimentoTitulo() {
    rtl::TDateTime r = 0;
    if (!TabelaDetalhe.Active()) return r;
    db::TBookmark atual = TabelaDetalhe.GetBookmark();
    TabelaDetalhe.DisableControls();
    for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next())
        if (!TabelaDetalhe.FieldByName("DATAREC")->IsNull())
            r = std::max(r, TabelaDetalhe.FieldByName("DATAREC")->AsDateTime());
    if (atual && TabelaDetalhe.BookmarkValid(atual)) TabelaDetalhe.GotoBookmark(atual);
    TabelaDetalhe.EnableControls();
    return r;
}

// ---- Receipts ----

TDMReceber::TValores TDMReceber::valoresRecebimento() {
    // Copies the current receipt's amounts. Two such copies are kept: FLidos is what the title's
    // totals already include, and FAceitos is the last accepted state while editing. They are
    // equal when a receipt is reached and differ as soon as something is typed. Mixing them up
    // would count a change twice or not at all.
    const TCamposRecebimento& r = FRecebimento;
    TValores v;
    v.Valor = r.ValorRec->AsCurrency();
    v.Multa = r.Multa->AsCurrency();
    v.Juros = r.Juros->AsCurrency();
    v.Desconto = r.Desconto->AsCurrency();
    v.Taxa = r.Taxa->AsCurrency();
    v.Comissao = r.Comissao->AsCurrency();
    v.Repasse = r.Repasse->AsInteger() == 1;
    return v;
}

void TDMReceber::TabelaDetalheNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    db::TIBDataSet& t = TabelaPrincipal;
    // While the counter is raised, the handlers that test it ignore these starting values, so they
    // neither ask for authorisation nor calculate charges on a half-filled row. It has to come
    // down again on an exception, otherwise later typing would pass as the module's own writes.
    ++FInterno;
    try {
        definir(*DataSet.FieldByName("NUMDOC"), t.FieldByName("NUMDOC")->AsVariant());
        definir(*DataSet.FieldByName("NUMREC"), FMaiorNumRec + 1);
        definir(*DataSet.FieldByName("RESPONSAVEL"), Usuario.Codigo);
        definir(*DataSet.FieldByName("CONTA"), ContaCaixa);
        definir(*DataSet.FieldByName("CONFIRMADO"), 1);
        definir(*DataSet.FieldByName("REPASSAR_VALOR_COMISSAO"), FCobrarComissaoCliente ? 1 : 0);
        for (const char* c : {"TAXA_CUSTODIA", "MULTAREC", "JUROREC", "DESCONTO", "VALORREC", "TAXA_COBRANCA",
                              "VALOR_COMISSAO"})
            definir(*DataSet.FieldByName(c), 0);
        definir(*DataSet.FieldByName("PERC_COMISSAO"), t.FieldByName("PERC_COMISSAO_ATUAL")->AsFloat());
        if (t.FieldByName("COBRADOR")->AsInteger() > 0)
            definir(*DataSet.FieldByName("COBRADOR"), t.FieldByName("COBRADOR")->AsInteger());
        definir(*DataSet.FieldByName("DIAS_CREDITO"), 0);
    } catch (...) {
        --FInterno;
        throw;
    }
    --FInterno;
    // Nothing of the new receipt is in the title's totals yet, so the values read are zero and its
    // full amounts are added when it is posted.
    FLidos = TValores();
    FAceitos = TValores();
    FDataAceita = 0;
    // Written as if typed, on purpose: this runs regraDataRecebimento, which calculates interest,
    // fine, discount and the amount due on that day.
    DataSet.FieldByName("DATAREC")->SetAsDateTime(DiaLojaPadrao(FBancoDados));
    // Comes after the date, because the method's validation counts the credit days from DATAREC.
    // It is a plain assignment, so that this validation sets the abbreviation and the days.
    if (t.FieldByName("FORMAPAGTO")->AsInteger() > 0)
        DataSet.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(t.FieldByName("FORMAPAGTO")->AsInteger());
    definir(*DataSet.FieldByName("TAXA_COBRANCA"), t.FieldByName("TAXA_COBRANCA_ATUAL")->AsVariant());
    FAceitos = valoresRecebimento();
    // The date rule wrote the amount outside FInterno, which marked it as typed. Cleared here, so
    // that a later change of interest, fine or discount still moves the suggested amount.
    FValorDigitado = false;
}

// Checks the date and, for a receipt being inserted, works out what is owed on it. The last date
// is looked up across the whole table when the date really changed and the user lacks the right. A
// refusal restores the last accepted date, or empties the field when there was none, and leaves
// the amounts alone.
void TDMReceber::regraDataRecebimento(db::TField& Campo) {
    if (FInterno) return;
    const rtl::TDateTime data = Campo.IsNull() ? 0 : Campo.AsDateTime();
    // A user who may date a receipt before the last one needs no look-up.
    const bool livre = Usuario.Master || Usuario.QtDataAnt;
    if (data != FDataAceita && data > 0 && !livre) {
        const rtl::TDateTime ultima = UltimaDataRecebimentoGeral();
        if (data < ultima &&
            !AutorizarAlteracao(
                *this, [](const TUsuario& u) { return u.QtDataAnt; },
                rtl::Format("Data de recebimento (%s) inferior à data do último recebimento (%s)",
                            {rtl::FormatDateTime("dd/mm/yyyy", data), rtl::FormatDateTime("dd/mm/yyyy", ultima)}))) {
            FSupervisor = 0;
            if (FDataAceita > 0) definir(Campo, FDataAceita);
            else definir(Campo, rtl::Variant());
            return;
        }
    }
    FDataAceita = data;
    const TCamposRecebimento& r = FRecebimento;
    // Changing the date of a receipt already recorded does not touch its amounts: they say what
    // was actually received.
    if (TabelaDetalhe.State() == TDataSetState::dsInsert && data > 0) {
        const TEncargosReceber e = CalcularEncargos(TituloAtual(), data, FConcederDesconto, FCobrarComissaoCliente,
                                                    r.PercComissao->AsFloat(), FCampos.TaxaCobrancaAtual->AsCurrency());
        // While this is set, alteracaoEncargo does not move the amount and recalcularComissao does
        // nothing. The total is written once at the end; adding each charge to it as well would
        // count the charges twice.
        FRegraData = true;
        try {
            // The accepted interest is set before the field is written, so alteracaoEncargo
            // compares equal numbers and has nothing to authorise. The discount below goes the
            // same way.
            FAceitos.Juros = e.Juros;
            r.Multa->SetAsCurrency(e.Multa);
            FAceitos.Multa = r.Multa->AsCurrency();
            r.Juros->SetAsCurrency(e.Juros);
            FAceitos.Desconto = e.Desconto;
            r.Desconto->SetAsCurrency(e.Desconto);
            definir(*r.Taxa, FCampos.TaxaCobrancaAtual->AsVariant());
            FAceitos.Taxa = r.Taxa->AsCurrency();
            definir(*r.Comissao, e.Comissao);
            FAceitos.Comissao = e.Comissao;
        } catch (...) {
            FRegraData = false;
            throw;
        }
        FRegraData = false;
        // Written after the flag is lowered, with the charges already in place. Its handler then
        // gives the commission for the new amount.
        r.ValorRec->SetAsCurrency(e.Total);
    }
}

// Common to fine, interest, discount and collection fee. Reduzir says which direction needs
// authorisation, and an empty message means that none does. With an amount of 110 and interest
// accepted at 10, typing 4 asks; if allowed, the amount becomes 104. A discount going from 0 to 5
// has sign -1 and lowers the amount by 5. Refusal restores the accepted value.
void TDMReceber::alteracaoEncargo(db::TField& Campo, Currency& Aceito, int Sinal, const char* Mensagem, bool Reduzir) {
    if (FInterno) return;
    const Currency novo = Campo.AsCurrency();
    const bool exige = *Mensagem && (Reduzir ? novo < Aceito : novo > Aceito);
    if (exige && !AutorizarAlteracao(*this, [](const TUsuario& u) { return u.AlterarJurosDescRec; },
                                     rtl::Format(Mensagem, {Aceito.ToDouble(), novo.ToDouble()}))) {
        definir(Campo, Aceito);
        return;
    }
    const Currency delta = novo - Aceito;
    // Aceito refers to the member of FAceitos, so the next change is measured from this value.
    // Without it, going from 10 to 4 and then to 6 would move the amount by -6 and -4 instead of
    // -6 and +2.
    Aceito = novo;
    if (!FRegraData) ajustarValorRecebido(Sinal > 0 ? delta : -delta);
}

// An amount typed by the user is left alone, whatever happens to the charges afterwards. The
// raised counter keeps this write from being marked as typed, which would stop the adjustments
// that follow.
void TDMReceber::ajustarValorRecebido(Currency Delta) {
    if (FValorDigitado || Delta.IsZero()) return;
    // Its change (made by the module, so not typed) gives the commission.
    db::TField* v = FRecebimento.ValorRec;
    ++FInterno;
    try {
        v->SetAsCurrency(v->AsCurrency() + Delta);
    } catch (...) {
        --FInterno;
        throw;
    }
    --FInterno;
}

// The mark for a typed amount depends on FInterno, but the commission is calculated for writes by
// the module too, so it follows the amount whoever changed it.
void TDMReceber::alteracaoValorRecebido(db::TField& Campo) {
    if (!FInterno) FValorDigitado = true;
    const TCamposRecebimento& r = FRecebimento;
    const Currency comissao =
        CalcularPercentualDiferenca(Campo.AsCurrency(), r.Taxa->AsCurrency(), r.PercComissao->AsFloat());
    definir(*r.Comissao, comissao);
    FAceitos.Comissao = comissao;
}

// Accepts active methods only, and fills in the abbreviation and the credit days. Clearing the
// method clears the abbreviation and keeps the days.
void TDMReceber::validarFormaRecebimento(db::TField& Campo) {
    if (Campo.IsNull()) {
        definir(*TabelaDetalhe.FieldByName("SIGLA_FP"), rtl::Variant());
        return;
    }
    bool achou = false;
    std::string sigla;
    int dias = 0, proximoUtil = 0;
    db::TIBSQL& q = db::ConsultaCacheada(*(FBancoDados ? FBancoDados : GetBancoDados()),
                                         "select SIGLA, DIAS_CREDITO, DATA_CREDITO_PROXIMO_DIA_UTIL from FORMA_PAGAMENTO\n"
                                         "where CODIGO = :CODIGO and SITUACAO = 1");
    q.ParamByName("CODIGO")->SetAsInteger(Campo.AsInteger());
    q.ExecQuery();
    if (!q.Eof()) {
        achou = true;
        sigla = q.Fields(0)->AsString();
        dias = q.Fields(1)->AsInteger();
        proximoUtil = q.Fields(2)->AsInteger();
    }
    // Closed before the exception below can be raised, as the cached statement is used again for
    // the next receipt.
    q.Close();
    if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {Campo.DisplayLabel(), Campo.AsString()}));
    db::TIBDataSet& d = TabelaDetalhe;
    definir(*d.FieldByName("SIGLA_FP"), sigla);
    const rtl::TDateTime data = d.FieldByName("DATAREC")->IsNull() ? 0 : d.FieldByName("DATAREC")->AsDateTime();
    // Turns the method's days into calendar days up to the real credit date. If a receipt on a
    // Friday has 1 day and DataCredito puts the credit on Monday, 3 is stored, and adding it to
    // DATAREC gives that Monday.
    if (data > 0) dias = static_cast<int>(DataCredito(data, dias, proximoUtil != 0) - rtl::DateOf(data));
    definir(*d.FieldByName("DIAS_CREDITO"), dias);
}

// Moves the title's totals by the difference between two states of one receipt, without adding up
// all receipts. Changing a receipt from 100 to 80 takes 20 off VALORREC. A new receipt starts from
// zero and a deleted one ends at zero. A field whose difference is zero is not written, and
// nothing happens unless the title is being edited.
void TDMReceber::espelharTotais(const TValores& Antes, const TValores& Depois) {
    if (!emEdicao()) return;
    const TCamposTitulo& c = FCampos;
    auto somar = [&](db::TField* campo, Currency delta) {
        if (!delta.IsZero()) definir(*campo, campo->AsCurrency() + delta);
    };
    somar(c.ValorRec, Depois.Valor - Antes.Valor);
    somar(c.ValorMulta, Depois.Multa - Antes.Multa);
    // The remembered interest and discount follow first: these are no
    // changes to authorise.
    FJurosAceito += Depois.Juros - Antes.Juros;
    FDescontoAceito += Depois.Desconto - Antes.Desconto;
    somar(c.Juros, Depois.Juros - Antes.Juros);
    somar(c.Desconto, Depois.Desconto - Antes.Desconto);
    somar(c.TaxaCobranca, Depois.Taxa - Antes.Taxa);
    // The commission counts on a side only when it is passed on there. Switching it on for a
    // receipt with a commission of 10 adds 10, though the commission itself did not change.
    somar(c.ValorComissao, (Depois.Repasse ? Depois.Comissao : Currency()) - (Antes.Repasse ? Antes.Comissao : Currency()));
    // Has to stay after the sums. The search moves through the receipts, which runs
    // TabelaDetalheAfterScroll and overwrites FLidos, and Antes is a reference to FLidos when the
    // callers pass it.
    const rtl::TDateTime ultima = UltimaDataRecebimentoTitulo();
    if (ultima > 0) definir(*c.UltimoRecebimento, ultima);
    else definir(*c.UltimoRecebimento, rtl::Variant());
}

void TDMReceber::TabelaDetalheAfterPost(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterPost(DataSet);
    // Receipts written again by classificacaoAlterada have no new amounts, so the totals and the
    // collection data of the title stay as they are.
    if (FRepostando) return;
    FMaiorNumRec = std::max(FMaiorNumRec, DataSet.FieldByName("NUMREC")->AsInteger());
    const TValores agora = valoresRecebimento();
    // The totals are moved while FLidos still holds the former state; only then does it take the
    // new one. In the other order the difference would be zero.
    espelharTotais(FLidos, agora);
    FLidos = agora;
    FAceitos = agora;
    FValorDigitado = false;
    // A receipt ends a collection in progress.
    if (emEdicao()) {
        db::TIBDataSet& t = TabelaPrincipal;
        if (!t.FieldByName("COBRADOR")->IsNull()) t.FieldByName("COBRADOR")->Clear();
        definir(*t.FieldByName("TAXA_COBRANCA_ATUAL"), 0);
        definir(*t.FieldByName("PERC_COMISSAO_ATUAL"), 0);
        // Status 2 is the one named "Em cobrança". The other statuses remain, so a receipt does
        // not by itself take a title out of, say, status 3.
        if (t.FieldByName("SITUACAO")->AsInteger() == 2) definir(*t.FieldByName("SITUACAO"), 0);
    }
}

void TDMReceber::TabelaDetalheAfterDelete(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterDelete(DataSet);
    // Gives the number back when it was the highest. Of receipts 1, 2 and 3, deleting 3 makes the
    // next one 3 again; deleting 2 leaves a gap, and the next one is 4.
    if (FNumRecExcluido == FMaiorNumRec && FMaiorNumRec > 0) --FMaiorNumRec;
    FNumRecExcluido = 0;
    // FLidos still describes the deleted receipt, so going from it to empty values takes its
    // amounts off the title. Then it is filled from the receipt now current, or emptied when none
    // is left.
    espelharTotais(FLidos, TValores());
    if (!DataSet.IsEmpty()) {
        FLidos = valoresRecebimento();
        FAceitos = FLidos;
    } else {
        FLidos = FAceitos = TValores();
    }
}

// Makes the receipt just reached the starting point for differences and authorisations, with its
// amount not regarded as typed. A receipt being inserted is left out, since TabelaDetalheNewRecord
// has set its own starting values.
void TDMReceber::TabelaDetalheAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterScroll(DataSet);
    if (DataSet.State() == TDataSetState::dsInsert) return;
    FLidos = DataSet.IsEmpty() ? TValores() : valoresRecebimento();
    FAceitos = FLidos;
    FDataAceita = DataSet.IsEmpty() || DataSet.FieldByName("DATAREC")->IsNull() ? 0
                                                                                 : DataSet.FieldByName("DATAREC")->AsDateTime();
    FValorDigitado = false;
}

// Posts at once, so the change counts without the user leaving the row. This also posts whatever
// else was being typed in that receipt. Outside an edit of the title it does nothing.
void TDMReceber::AlternarConfirmado() {
    if (!emEdicao() || !TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty()) return;
    if (TabelaDetalhe.State() == TDataSetState::dsBrowse) TabelaDetalhe.Edit();
    db::TField* f = TabelaDetalhe.FieldByName("CONFIRMADO");
    f->SetAsInteger(f->AsInteger() == 0 ? 1 : 0);
    TabelaDetalhe.Post();
}

// Changing the field runs recalcularComissao, which may alter the commission and the amount; the
// post then carries the difference to the title's totals.
void TDMReceber::AlternarRepasseComissao() {
    if (!emEdicao() || !TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty()) return;
    if (TabelaDetalhe.State() == TDataSetState::dsBrowse) TabelaDetalhe.Edit();
    db::TField* f = TabelaDetalhe.FieldByName("REPASSAR_VALOR_COMISSAO");
    f->SetAsInteger(f->AsInteger() == 0 ? 1 : 0);
    TabelaDetalhe.Post();
}

int TDMReceber::GetContaRecebimento() { return TabelaDetalhe.FieldByName("CONTA")->AsInteger(); }

// Unlike the two toggles above, this leaves the receipt in edit mode, and the new account is
// posted together with the rest of it.
void TDMReceber::SetContaRecebimento(int Conta) {
    if (!TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty()) return;
    if (TabelaDetalhe.State() == TDataSetState::dsBrowse) TabelaDetalhe.Edit();
    TabelaDetalhe.FieldByName("CONTA")->SetAsInteger(Conta);
}

// ---- Look-ups and searches ----

TDMReceber::~TDMReceber() { liberarPesquisas(); }

// The rules on status stand after those on dates so that they win: a title with status 1 shows as
// paid whatever its due date. A new rule has to be placed with this in mind.
void TDMReceber::DataModuleCreate() {
    TDMCadastro1xNQUARV::DataModuleCreate();
    // The last rule a row matches gives its colour.
    const rtl::Variant hoje = rtl::Variant(DiaLojaPadrao(FBancoDados));
    AdicionarRegistroDestacado("DATA_CARENCIA", 4, hoje, ui::clOlive, "Carência");
    AdicionarRegistroDestacado("DATAVENCTO", 4, hoje, ui::clGreen, "A Vencer");
    AdicionarRegistroDestacado("PROMOCIONAL", 3, rtl::Variant(0), ui::clPurple, "Promoção");
    AdicionarRegistroDestacado("DATA_CARENCIA", 1, hoje, ui::clRed, "Vencida");
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(1), ui::clSilver, "Quitada");
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(4), ui::clGray, "Perdido");
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(6), ui::clTeal, "Carteira");
    if (!FModoInterno) ligarPesquisas();
}

void TDMReceber::DataModuleDestroy() {
    liberarPesquisas();
    TDMCadastro1xNQUARV::DataModuleDestroy();
}

TDMFormaPagamento& TDMReceber::formas() {
    // Asked before ModuloPesquisa fills the pointer. Inactive methods are hidden once, when the
    // module is created, and later calls leave its setting as they find it.
    const bool nova = !FDMFormas;
    TDMFormaPagamento& m = ModuloPesquisa(FDMFormas, FBancoDados);
    if (nova) m.SetMostrarInativos(false);
    return m;
}
TDMFuncionarios& TDMReceber::responsaveis() { return ModuloPesquisa(FDMResponsaveis, FBancoDados); }
TDMFuncionarios& TDMReceber::cobradores() { return ModuloPesquisa(FDMCobradores, FBancoDados); }
TDMCentroCusto& TDMReceber::centrosCusto() { return ModuloPesquisa(FDMCentrosCusto, FBancoDados); }

// Ties each code to its description through a look-up module. The collector of the title and that
// of the receipt share one module, so its current record may belong to either. The copied
// abbreviation sets SIGLA_FP, and siglaDigitada recognises that case by comparing with the
// module's record.
void TDMReceber::ligarPesquisas() {
    db::TIBDataSet& t = TabelaPrincipal;
    db::TIBDataSet& d = TabelaDetalhe;
    FFormaTitulo = std::make_unique<TCampoEstrangeiro>(formas(), "CODIGO", "DESCRICAO", "%s '%s' não cadastrado");
    FFormaTitulo->Ligar(*t.FieldByName("FORMAPAGTO"), *t.FieldByName("DESCRICAO_FP"));
    FFormaTitulo->CopiarCampo(*t.FieldByName("SIGLA_FP"), "SIGLA");
    FCobradorTitulo =
        std::make_unique<TCampoEstrangeiro>(cobradores(), "CODIGO", "NOME_RAZAOSOCIAL", "%s '%s' não cadastrado");
    FCobradorTitulo->Ligar(*t.FieldByName("COBRADOR"), *t.FieldByName("NOME_COBRADOR"));
    FCentroCustoTitulo = std::make_unique<TCampoEstrangeiro>(centrosCusto(), "CODIGO", "DESCRICAO");
    FCentroCustoTitulo->Ligar(*t.FieldByName("CENTRO_CUSTO"), *t.FieldByName("DESCRICAO_CCUSTO"));
    FCobradorRecebimento = std::make_unique<TCampoEstrangeiro>(cobradores(), "CODIGO", "NOME_RAZAOSOCIAL");
    FCobradorRecebimento->Ligar(*d.FieldByName("COBRADOR"), *d.FieldByName("NOME_COBRADOR"));
    // Whoever records a receipt need not be an employee: then no name.
    FResponsavelRecebimento = std::make_unique<TCampoEstrangeiro>(responsaveis(), "CODIGO", "NOME_RAZAOSOCIAL");
    FResponsavelRecebimento->CodigoLivre = true;
    FResponsavelRecebimento->Ligar(*d.FieldByName("RESPONSAVEL"), *d.FieldByName("NOME_RESPONSAVEL"));
}

// The links go first because they were made with references to the modules freed below. Everything
// is left null, so the second call, from the destructor after DataModuleDestroy, finds nothing to
// do.
void TDMReceber::liberarPesquisas() {
    for (auto* l : {&FFormaTitulo, &FCobradorTitulo, &FCentroCustoTitulo, &FCobradorRecebimento,
                    &FResponsavelRecebimento})
        l->reset();
    ui::FreeAndNil(FDMFormas);
    ui::FreeAndNil(FDMResponsaveis);
    ui::FreeAndNil(FDMCobradores);
    ui::FreeAndNil(FDMCentrosCusto);
}

// Fields and origins must follow the select of MontarSQLClientes and its aliases. ENDERECO in
// particular needs its origin: in PE the column of that name is the key of the address, and in EN
// it is the text shown.
void TDMReceber::prepararClientes() {
    db::TIBQuery& q = TBClientes;
    q.Name = "TBClientes";
    q.SetTransaction(&TRLocal);
    AdicionarCamposPessoa(q, {"CODIGO", "NOME_RAZAOSOCIAL", "APELIDO_FANTASIA"});
    AdicionarCampo(q, "ENDERECO", TFieldType::ftString, 80, "Endereço")->Origin = "EN.ENDERECO";
    AdicionarCamposPessoa(q, {"BAIRRO", "CEP"});
    AdicionarCampo(q, "CIDADE", TFieldType::ftString, 50, "Cidade")->Origin = "CI.CIDADE";
    AdicionarCamposPessoa(q, {"UF"});
    AdicionarCampo(q, "REGIAO", TFieldType::ftString, 30, "Região")->Origin = "CL.REGIAO";
}

// The left joins keep people who are not clients or have no address. The search and the check of a
// typed code both start from this statement, so the visibility condition applies to both, and
// callers add theirs with AdicionarCondicao.
std::string TDMReceber::MontarSQLClientes() {
    std::string sql =
        "select PE.CODIGO, PE.NOME_RAZAOSOCIAL, PE.APELIDO_FANTASIA, EN.ENDERECO, EN.BAIRRO, EN.CEP, CI.CIDADE, "
        "CI.UF, CL.REGIAO\n"
        "from PESSOAS PE\n"
        "left join CLIENTES CL on (CL.CODIGO = PE.CODIGO)\n"
        "left join ENDERECOS EN on (EN.ID = PE.ENDERECO)\n"
        "left join CIDADES CI on (CI.CODIGO = EN.CIDADE)";
    if (const std::string c = CondicaoClientesVisiveis(); !c.empty()) AdicionarCondicao(sql, ccAnd, c);
    return sql;
}

bool TDMReceber::podePesquisarTitulo() const { return emEdicao() && TabelaPrincipal.Active(); }

// A cancelled search leaves the field as it was. The chosen code is assigned as if typed, so the
// field's checks and its description follow.
void TDMReceber::pesquisarPara(TDMCadastro& Modulo, db::TField& Campo) {
    if (Modulo.Pesquisar() && ModuloTemRegistro(&Modulo))
        Campo.SetAsVariant(Modulo.TabelaPrincipal.FieldByName("CODIGO")->AsVariant());
}

void TDMReceber::PesquisarCentroCusto() {
    if (podePesquisarTitulo()) pesquisarPara(centrosCusto(), *TabelaPrincipal.FieldByName("CENTRO_CUSTO"));
}

void TDMReceber::PesquisarCobrador() {
    if (podePesquisarTitulo()) pesquisarPara(cobradores(), *TabelaPrincipal.FieldByName("COBRADOR"));
}

void TDMReceber::PesquisarFormaPagamento() {
    if (podePesquisarTitulo()) pesquisarPara(formas(), *TabelaPrincipal.FieldByName("FORMAPAGTO"));
}

void TDMReceber::PesquisarFormaPagamentoRecebimento() {
    if (!podePesquisarTitulo() || !TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty()) return;
    TDMFormaPagamento& m = formas();
    // The same module serves the title's method, so the filter is changed for this search alone
    // and restored afterwards, also when the search fails.
    const uint8_t antes = m.FFiltroTipo;
    m.SetFiltroTipo(1);
    bool escolhido = false;
    try {
        escolhido = m.Pesquisar() && ModuloTemRegistro(&m);
    } catch (...) {
        m.SetFiltroTipo(antes);
        throw;
    }
    m.SetFiltroTipo(antes);
    if (!escolhido) return;
    if (TabelaDetalhe.State() == TDataSetState::dsBrowse) TabelaDetalhe.Edit();
    TabelaDetalhe.FieldByName("FORMA_PAGAMENTO")->SetAsVariant(m.TabelaPrincipal.FieldByName("CODIGO")->AsVariant());
}

void TDMReceber::PesquisarResponsavel() {
    if (!podePesquisarTitulo() || !TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty()) return;
    TDMFuncionarios& m = responsaveis();
    if (!m.Pesquisar() || !ModuloTemRegistro(&m)) return;
    // Edit runs the handler that makes the current user responsible. The chosen person is written
    // after it and so remains.
    if (TabelaDetalhe.State() == TDataSetState::dsBrowse) TabelaDetalhe.Edit();
    TabelaDetalhe.FieldByName("RESPONSAVEL")->SetAsVariant(m.TabelaPrincipal.FieldByName("CODIGO")->AsVariant());
}

// With a name the search starts by itself; without one the window waits for the user. The window
// returns the statement to run, and the first person it finds is taken as the debtor.
void TDMReceber::PesquisarDevedor(const std::string& Nome) {
    if (!podePesquisarTitulo()) return;
    TPedidoPesquisa pedido;
    pedido.Tabela = &TBClientes;
    pedido.SQL = MontarSQLClientes();
    pedido.NomeTela = "Pessoas em Receber";
    pedido.CampoInicial = "NOME_RAZAOSOCIAL";
    pedido.TextoInicial = Nome;
    pedido.Automatica = !Nome.empty();
    std::string resultado = pedido.SQL;
    if (!JanelasCadastro().Pesquisar(*this, pedido, resultado)) return;
    if (TBClientes.Active()) TBClientes.Close();
    TBClientes.SQL().SetText(resultado);
    TBClientes.Open();
    // The code is copied before the assignment takes effect, which matters because validating
    // CLIENTE closes TBClientes and opens it again for that person alone.
    if (!TBClientes.IsEmpty())
        TabelaPrincipal.FieldByName("CLIENTE")->SetAsVariant(TBClientes.FieldByName("CODIGO")->AsVariant());
}

// Treats a typed name as a search. Text that differs from the remembered name only in case or
// outer spaces starts none. When a person is chosen, validarCliente updates the remembered name
// and nothing needs undoing; on a cancelled or failed search, the former name is written back.
void TDMReceber::nomeClienteDigitado(db::TField& Campo) {
    if (FInterno || !emEdicao()) return;
    const std::string nome = Campo.AsString();
    if (rtl::SameText(rtl::Trim(nome), rtl::Trim(FNomeClienteLembrado))) return;
    // The typed text is searched; the debtor's own name comes back unless
    // a person was chosen (whose validation writes the name).
    auto deVolta = [&] {
        if (Campo.AsString() != FNomeClienteLembrado) definir(Campo, FNomeClienteLembrado);
    };
    try {
        if (!rtl::Trim(nome).empty()) PesquisarDevedor(rtl::Trim(nome));
    } catch (...) {
        deVolta();
        throw;
    }
    deVolta();
}

void TDMReceber::siglaDigitada(db::TField& Campo) {
    if (FInterno || !emEdicao()) return;
    const std::string sigla = rtl::Trim(Campo.AsString());
    db::TField& forma = *TabelaPrincipal.FieldByName("FORMAPAGTO");
    TDMFormaPagamento& m = formas();
    // The abbreviation the method's own look-up wrote.
    if (ModuloTemRegistro(&m) && !forma.IsNull() && m.TabelaPrincipal.FieldByName("CODIGO")->AsInteger() == forma.AsInteger() &&
        rtl::SameText(rtl::Trim(m.TabelaPrincipal.FieldByName("SIGLA")->AsString()), sigla))
        return;
    // Emptying the abbreviation does not remove the method from the title.
    if (sigla.empty()) return;
    if (!m.Localizar("SIGLA", sigla) || !ModuloTemRegistro(&m)) {
        // The abbreviation of the title's method comes back.
        rtl::Variant anterior;
        // Without a method the variant stays null, and the field is emptied instead of keeping an
        // unknown abbreviation.
        if (!forma.IsNull())
            ConsultarLinhas(
                "select SIGLA from FORMA_PAGAMENTO where CODIGO = :CODIGO",
                [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(forma.AsInteger()); },
                [&](db::TIBSQL& q) { anterior = q.Fields(0)->AsVariant(); }, FBancoDados);
        definir(Campo, anterior);
        throw rtl::Exception(rtl::Format(MsgNaoEncontrado, {Campo.DisplayLabel(), sigla}));
    }
    // The link then copies the abbreviation from the module, which brings this handler in again;
    // the comparison at the top ends that second round.
    forma.SetAsVariant(m.TabelaPrincipal.FieldByName("CODIGO")->AsVariant());
}

void TDMReceber::classificacaoAlterada() {
    // Every receipt is written again with the title.
    if (!TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty()) return;
    // A receipt still being edited is posted before the counter and the flag are raised, so that
    // its amounts reach the title's totals in the normal way.
    if (db::InEditModes(TabelaDetalhe.State())) TabelaDetalhe.Post();
    db::TBookmark atual = TabelaDetalhe.GetBookmark();
    ++FInterno;
    // The two marks do different work: FInterno keeps the responsible person on each receipt, and
    // FRepostando keeps the post from moving totals or ending a collection. Both must be lowered
    // on every way out, or later receipts would no longer be counted.
    FRepostando = true;
    try {
        TabelaDetalhe.DisableControls();
        for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next()) {
            // Skipped because Edit would abort on it and leave the receipts after it unwritten.
            if (!TabelaDetalhe.FieldByName("COMPENSACAO_ID")->IsNull()) continue;
            TabelaDetalhe.Edit();
            TabelaDetalhe.Post();
        }
        if (atual && TabelaDetalhe.BookmarkValid(atual)) TabelaDetalhe.GotoBookmark(atual);
        TabelaDetalhe.EnableControls();
    } catch (...) {
        TabelaDetalhe.EnableControls();
        FRepostando = false;
        --FInterno;
        throw;
    }
    FRepostando = false;
    --FInterno;
}

// Adds the credit days to the receipt's date: 10 March with 30 days gives 9 April. Without a date
// there is no credit date. It writes only while the receipt is being edited or inserted.
void TDMReceber::atualizarDataCredito() {
    db::TIBDataSet& d = TabelaDetalhe;
    if (!db::InEditModes(d.State())) return;
    db::TField* data = d.FieldByName("DATAREC");
    if (data->IsNull()) definir(*d.FieldByName("DATA_CREDITO"), rtl::Variant());
    else definir(*d.FieldByName("DATA_CREDITO"), data->AsDateTime() + d.FieldByName("DIAS_CREDITO")->AsInteger());
}

// The commission has two bases. When it is passed on to the client, it is a percentage of the
// title's updated balance together with this receipt's charges; otherwise it comes from the amount
// received and the collection fee. It does nothing during the module's own writes or while the
// date rule is filling in the receipt.
void TDMReceber::recalcularComissao() {
    if (FInterno || FRegraData || !db::InEditModes(TabelaDetalhe.State())) return;
    const TCamposRecebimento& r = FRecebimento;
    const bool repasse = r.Repasse->AsInteger() == 1;
    const double perc = r.PercComissao->AsFloat();
    Currency comissao;
    if (repasse) {
        // The balance on the receipt's date without this receipt's own amounts.
        TTituloReceber t = TituloAtual();
        // FLidos holds the part of the title's totals that came from this receipt. If 500 were
        // received in all and 200 of them here, the balance is taken with 300; otherwise the
        // receipt would reduce the base of its own commission. A new receipt has zeros here.
        t.ValorRec -= FLidos.Valor;
        t.ValorComissao -= FLidos.Comissao;
        t.TaxaCobranca -= FLidos.Taxa;
        t.Desconto -= FLidos.Desconto;
        t.Juros -= FLidos.Juros;
        t.ValorMulta -= FLidos.Multa;
        const db::TField* data = TabelaDetalhe.FieldByName("DATAREC");
        const Currency saldo = CalcularSaldoAtualizado(
            t.Carencia, t.Quitado, t.Valor, t.ValorMulta, t.Juros, t.Desconto, t.Promocional, t.TaxaCobranca,
            t.ValorComissao, t.ValorRec, t.ValorRenegociado, t.Vencimento,
            data->IsNull() ? DiaLojaPadrao(FBancoDados) : data->AsDateTime());
        comissao = CalcularPercentualSaldo(true, saldo, r.Multa->AsCurrency(), r.Juros->AsCurrency(),
                                           r.Desconto->AsCurrency(), perc);
    } else {
        comissao = CalcularPercentualDiferenca(r.ValorRec->AsCurrency(), r.Taxa->AsCurrency(), perc);
    }
    if (comissao != r.Comissao->AsCurrency()) {
        // The difference is measured from the last accepted commission, not from the field. When
        // the commission is passed on, going from 10 to 15 raises the amount by 5, unless the user
        // typed the amount.
        const Currency delta = comissao - FAceitos.Comissao;
        definir(*r.Comissao, comissao);
        if (repasse) ajustarValorRecebido(delta);
    }
    FAceitos.Comissao = comissao;
    FAceitos.Repasse = repasse;
}

// ---- Renegotiations and printouts ------------------------------------------------

bool TDMReceber::temTitulo() const { return TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty(); }

// Reads the list once per title: the flag makes repeated calls cheap, and
// TabelaPrincipalAfterScroll lowers it when the title changes. An empty result also counts as
// loaded.
void TDMReceber::CarregarRenegociacoes() {
    if (!temTitulo() || FRenegociacoesCarregadas) return;
    qryRenegociacoes.Close();
    qryRenegociacoes.ParamByName("NUMDOC")->SetAsString(TabelaPrincipal.FieldByName("NUMDOC")->AsString());
    qryRenegociacoes.Open();
    FRenegociacoesCarregadas = true;
}

void TDMReceber::SetRenegociacoesVisiveis(bool Visiveis) {
    FRenegociacoesVisiveis = Visiveis;
    if (Visiveis) CarregarRenegociacoes();
}

// The permission is that of the main menu: a user who does not see the item cannot open the
// renegotiation from here either. The same item name is used again to open the window, so both
// places have to change together.
void TDMReceber::AbrirRenegociacao() {
    if (!qryRenegociacoes.Active() || qryRenegociacoes.IsEmpty()) return;
    if (!ItemMenuPrincipalVisivel("Renegociao1")) throw rtl::Exception("Usuário sem permissão para esta operação");
    db::TField& numero = *qryRenegociacoes.FieldByName("NUMERO");
    bool existe = false;
    // Looked up again because the list may have been read some time ago and the renegotiation
    // removed since.
    ConsultarLinhas(
        "select NUMERO from RENEGOCIACAO_RECEBER where NUMERO = :NUMERO",
        [&](db::TIBSQL& q) { q.ParamByName("NUMERO")->SetAsInteger(numero.AsInteger()); },
        [&](db::TIBSQL&) { existe = true; }, FBancoDados);
    if (!existe)
        throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {numero.DisplayLabel(), numero.AsString()}));
    auto* renegociacao = ui::New<TDMRenegociacaoReceber>(nullptr, FBancoDados);
    // The module belongs to no owner, so it has to be freed here on both ways out, including when
    // the window cannot be opened and an exception leaves the block.
    try {
        if (renegociacao->Localizar("NUMERO", numero.AsString()) &&
            !AbrirCadastroModal("Renegociao1", *renegociacao, false))
            ServicoIndisponivel("Renegociação de contas a receber");
    } catch (...) {
        ui::Free(renegociacao);
        throw;
    }
    ui::Free(renegociacao);
}

namespace {
// A key of this station's print settings: the per-user file, whose default
// is the all-users file's value.
struct TIniImpressao {
    rtl::TIniFile usuario{ArquivoIniUsuario()};
    rtl::TIniFile comum{ArquivoIniComum()};
    int Inteiro(const std::string& secao, const char* chave, int padrao) const {
        return usuario.ReadInteger(secao, chave, comum.ReadInteger(secao, chave, padrao));
    }
    std::string Texto(const std::string& secao, const char* chave, const std::string& padrao) const {
        return usuario.ReadString(secao, chave, comum.ReadString(secao, chave, padrao));
    }
};
}  // namespace

// Gathers the station's settings and the title's number and hands them to the registered printout.
// This relies on ServicoIndisponivel not returning, since the handler is called further down
// without another test.
void TDMReceber::ImprimirBoleto() {
    if (!temTitulo()) return;
    if (!impressoesReceber().Boleto) ServicoIndisponivel("Boleto bancário");
    // Each key of "Boleto" may be set again for this database alone.
    const std::string secaoBase = NomeBaseDados() + ".Boleto";
    rtl::TIniFile usuario(ArquivoIniUsuario());
    // Looks first in the section of this database, then in the general section, and at last takes
    // 0. A station working with two databases can so use a different form in each while sharing
    // the other keys.
    auto inteiro = [&](const char* chave) {
        return usuario.ReadInteger(secaoBase, chave, usuario.ReadInteger("Boleto", chave, 0));
    };
    TPedidoBoletoReceber p;
    p.Formulario = inteiro("Formulario");
    p.Ordenacao = inteiro("Ordenacao");
    p.Modelo = inteiro("Modelo");
    p.Layout = usuario.ReadString(secaoBase, "Layout", usuario.ReadString("Boleto", "Layout", ""));
    p.NumDoc = TabelaPrincipal.FieldByName("NUMDOC")->AsString();
    p.Mensagem = LerLinhasIni("Padrão", "Boleto", secaoBase, "Mensagem");
    impressoesReceber().Boleto(p);
}

void TDMReceber::ImprimirDuplicata() {
    if (!temTitulo()) return;
    if (!impressoesReceber().Duplicata) ServicoIndisponivel("Duplicata");
    // Read anew at each printing, so changed settings count without opening the module again. A
    // value in the user's file wins; one in the common file serves the users who have none.
    const TIniImpressao ini;
    impressoesReceber().Duplicata(ini.Inteiro("Duplicata", "TipoImpressao", 0), ini.Texto("Duplicata", "Layout", ""),
                                  TabelaPrincipal.FieldByName("NUMDOC")->AsString());
}

// Takes its form and layout from the user's file alone: settings in the common file have no effect
// here, unlike in ImprimirDuplicata.
void TDMReceber::ImprimirPromissoria() {
    if (!temTitulo()) return;
    if (!impressoesReceber().Promissoria) ServicoIndisponivel("Nota promissória");
    rtl::TIniFile usuario(ArquivoIniUsuario());
    impressoesReceber().Promissoria(usuario.ReadInteger("Promissoria", "Formulario", 0),
                                    TabelaPrincipal.FieldByName("NUMDOC")->AsString(),
                                    usuario.ReadString("Promissoria", "Layout", ""));
}

}  // namespace quarv
