/*
 * Keeps the entries of the person accounts and, when asked, issues a cheque along with one. Codes
 * and the texts shown beside them are kept in step by pairs of field handlers: a code fills in its
 * text, and a typed text is searched for and turned back into a code. FInterno, FDescricaoTipo and
 * FNumeroConta stop those handlers from answering their own assignments. A save runs through
 * AntesGravar, which asks for the cheque number and reserves the record number, AntesConfirmar,
 * which inserts the cheque, and AposGravar, which forgets the pending cheque and may open it. That
 * order matters, because each step relies on the fields left by the one before.
 */
#include "business/finance/FichaPessoaDados.h"

#include "business/finance/ChequesDados.h"
#include "business/finance/ContasDados.h"
#include "business/finance/TipoDocumentoDados.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/AbrirCadastro.h"
#include "framework/Interfaces.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "registers/CentroCustoDados.h"
#include "registers/FuncionariosDados.h"
#include "registers/GrupoDados.h"
#include "registers/Pessoas2Dados.h"

namespace quarv {

using db::TDataSetState;
using db::TFieldType;

TDMFichaPessoa::TDMFichaPessoa(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastroQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMFichaPessoa");
    db::TIBDataSet& t = TabelaPrincipal;
    // The origin is the column with its table alias, as in the main select, because names such as
    // DESCRICAO exist in more than one of the joined tables.
    auto campo = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, const char* origem,
                     int tag = 0, bool obrigatorio = false) {
        return AdicionarCampoOrigem(t, nome, tipo, tamanho, rotulo, origem, tag, obrigatorio);
    };
    campo("NUMLANCTO", TFieldType::ftInteger, 0, "Nº Lancto.", "FP.NUMLANCTO", 1, true)->DisplayFormat = "0000000";
    campo("DATA", TFieldType::ftDate, 0, "Data", "FP.DATA", 0, true);
    campo("NUMDOC", TFieldType::ftString, 10, "Nº Docto.", "FP.NUMDOC");
    campo("TIPO", TFieldType::ftFixedChar, 3, "Tipo Doc.", "FP.TIPO");
    campo("DESCRICAO_DOCUMENTO", TFieldType::ftString, 40, "Documento", "TD.DESCRICAO");
    campo("PESSOA", TFieldType::ftInteger, 0, "Código", "FP.PESSOA")->DisplayFormat = "00000";
    campo("NOME_PESSOA", TFieldType::ftString, 120, "Nome", "PE.NOME_RAZAOSOCIAL");
    campo("HISTORICO", TFieldType::ftString, 40, "Histórico", "FP.HISTORICO");
    campo("DESPESA", TFieldType::ftString, 50, "Despesa", "FP.DESPESA");
    campo("GRUPO", TFieldType::ftString, 50, "Grupo", "FP.GRUPO");
    campo("CENTRO_CUSTO", TFieldType::ftString, 20, "Centro de Custo", "FP.CENTRO_CUSTO");
    campo("DESCRICAO_CCUSTO", TFieldType::ftString, 40, "Descrição do Centro de Custo", "CC.DESCRICAO");
    campo("DC", TFieldType::ftFixedChar, 1, "D/C", "FP.DC", 0, true);
    db::TField* valor = campo("VALOR", TFieldType::ftBCD, 2, "Valor R$", "FP.VALOR");
    valor->DisplayFormat = ",0.00";
    campo("CONTA", TFieldType::ftInteger, 0, "# Conta", "FP.CONTA");
    campo("NUMERO_CONTA", TFieldType::ftString, 10, "Nº Conta", "CT.NUMERO");
    campo("DESCRICAO_CONTA", TFieldType::ftString, 30, "Descrição da Conta", "BA.NOME");
    campo("RESPONSAVEL", TFieldType::ftInteger, 0, "Responsável", "FP.RESPONSAVEL")->DisplayFormat = "00000";
    campo("NOME_RESPONSAVEL", TFieldType::ftString, 120, "Nome do Responsável", "FU.NOME_RAZAOSOCIAL");
    campo("CHEQUE_NUMLANCTO", TFieldType::ftInteger, 0, "# Cheque", "FP.CHEQUE_NUMLANCTO");
    // Lists the columns of FICHA_PESSOA alone; the names and descriptions that come from joined
    // tables are for display and are not written. The last argument is the main select narrowed to
    // one entry, so those joined texts can be read again for a single row.
    DefinirSQLAtualizacao(t, "FICHA_PESSOA",
                          {"NUMLANCTO", "DATA", "NUMDOC", "TIPO", "PESSOA", "HISTORICO", "DESPESA", "GRUPO",
                           "CENTRO_CUSTO", "DC", "VALOR", "CONTA", "RESPONSAVEL", "CHEQUE_NUMLANCTO"},
                          {"NUMLANCTO"}, GetSQLPrincipal() + "\nwhere FP.NUMLANCTO = :NUMLANCTO");
    t.GeneratorField.Generator = "GEN_FICHA_PESSOA_NUMLANCTO";
    t.GeneratorField.Field = "NUMLANCTO";
    // Codes are checked in OnValidate, where an exception refuses the value before the field takes
    // it. The descriptive texts use OnChange, which runs once the typed text is in the field and
    // can be replaced.
    t.FieldByName("TIPO")->OnValidate = [this](db::TField& f) { validarTipo(f); };
    t.FieldByName("DESCRICAO_DOCUMENTO")->OnChange = [this](db::TField& f) { validarDescricaoTipo(f); };
    t.FieldByName("CONTA")->OnValidate = [this](db::TField& f) { validarConta(f); };
    t.FieldByName("NUMERO_CONTA")->OnChange = [this](db::TField& f) { validarNumeroConta(f); };
    // Whoever changes an entry becomes responsible for it, in place of the user recorded before.
    t.AfterEdit = [](db::TDataSet& ds) { ds.FieldByName("RESPONSAVEL")->SetAsInteger(Usuario.Codigo); };
}

// Defined here, where TCampoEstrangeiro is a complete type; the header only declares that class,
// and its unique_ptr members need the full type to be destroyed.
TDMFichaPessoa::~TDMFichaPessoa() = default;

// Left joins keep an entry in the list when its person, type, account or cost centre is blank. The
// text must end without a where clause, because the constructor appends its own to it.
std::string TDMFichaPessoa::GetSQLPrincipal() {
    return "select FP.NUMLANCTO\n, FP.DATA\n, FP.NUMDOC\n, FP.TIPO\n, TD.DESCRICAO DESCRICAO_DOCUMENTO\n"
           ", FP.PESSOA\n, PE.NOME_RAZAOSOCIAL NOME_PESSOA\n, FP.HISTORICO\n, FP.DESPESA\n, FP.GRUPO\n"
           ", FP.CENTRO_CUSTO\n, CC.DESCRICAO DESCRICAO_CCUSTO\n, FP.DC\n, FP.VALOR\n, FP.CONTA\n"
           ", CT.NUMERO NUMERO_CONTA\n, BA.NOME DESCRICAO_CONTA\n, FP.RESPONSAVEL\n"
           ", FU.NOME_RAZAOSOCIAL NOME_RESPONSAVEL\n, FP.CHEQUE_NUMLANCTO\nfrom FICHA_PESSOA FP\n"
           "left join PESSOAS PE on (PE.CODIGO = FP.PESSOA)\nleft join TIPO_DOCUMENTO TD on (TD.PREFIXO = FP.TIPO)\n"
           "left join CONTAS CT on (CT.CODIGO = FP.CONTA)\nleft join BANCOS BA on (BA.NUMBANCO = CT.NUMBANCO)\n"
           "left join PESSOAS FU on (FU.CODIGO = FP.RESPONSAVEL)\n"
           "left join CENTRO_CUSTO CC on (CC.CODIGO = FP.CENTRO_CUSTO)";
}

std::string TDMFichaPessoa::GetTabelaLog() { return "FICHA_PESSOA"; }

// Creates the lookup modules first, since the foreign-field links below hold on to them, and the
// type and account handlers search in them. The modules are owned by this one.
void TDMFichaPessoa::DataModuleCreate() {
    TDMCadastroQUARV::DataModuleCreate();
    FDMFuncionarios = ui::New<TDMFuncionarios>(this, FBancoDados, true);
    FDMContas = ui::New<TDMContas>(this, FBancoDados, 0);
    FDMContas->SetModoInterno(true);
    // The cash account can therefore be chosen for an entry; emitirCheque leaves it out, as no
    // cheque is drawn on it.
    FDMContas->SetIncluirContaCaixa(true);
    FDMTipoDocumento = ui::New<TDMTipoDocumento>(this, FBancoDados, true);
    FDMPessoas = ui::New<TDMPessoas2>(this, FBancoDados, true);
    FDMPessoas->SetMostrarInativos(false);
    FDMCentroCusto = ui::New<TDMCentroCusto>(this, FBancoDados, true);
    db::TIBDataSet& t = TabelaPrincipal;
    // The link ties the code and the name to the people module, so that Pesquisar can later fill
    // both from the row chosen.
    FPessoa = std::make_unique<TCampoEstrangeiro>(*FDMPessoas, "CODIGO", "NOME_RAZAOSOCIAL", "%s '%s' não cadastrado");
    FPessoa->Ligar(*t.FieldByName("PESSOA"), *t.FieldByName("NOME_PESSOA"));
    FResponsavel =
        std::make_unique<TCampoEstrangeiro>(*FDMFuncionarios, "CODIGO", "NOME_RAZAOSOCIAL", "%s '%s' não cadastrado");
    FResponsavel->Ligar(*t.FieldByName("RESPONSAVEL"), *t.FieldByName("NOME_RESPONSAVEL"));
    FCentroCusto = std::make_unique<TCampoEstrangeiro>(*FDMCentroCusto, "CODIGO", "DESCRICAO", MsgNaoEncontrado);
    FCentroCusto->Ligar(*t.FieldByName("CENTRO_CUSTO"), *t.FieldByName("DESCRICAO_CCUSTO"));
    LigarClassificacao(t, "DESPESA", FBancoDados);
}

void TDMFichaPessoa::AoAlterarBancoDados() {
    TDMCadastroQUARV::AoAlterarBancoDados();
    if (!FBancoDados) return;
    // The lookups have a database of their own to follow, and they are null until DataModuleCreate
    // has run, hence the test on each pointer.
    for (TDMCadastro* m : std::initializer_list<TDMCadastro*>{FDMFuncionarios, FDMContas, FDMTipoDocumento,
                                                             FDMPessoas, FDMCentroCusto})
        if (m) m->SetBancoDados(FBancoDados);
}

void TDMFichaPessoa::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastroQUARV::TabelaPrincipalNewRecord(DataSet);
    // The remembered texts belong to the row left behind; kept, they would be taken for the new
    // entry's own type and account.
    FDescricaoTipo.clear();
    FNumeroConta.clear();
    DataSet.FieldByName("DATA")->SetAsDateTime(DiaLojaPadrao(FBancoDados));
    AtribuirCalculado(*DataSet.FieldByName("DC"), std::string("D"));
    DataSet.FieldByName("VALOR")->SetAsCurrency(rtl::Currency());
    DataSet.FieldByName("RESPONSAVEL")->SetAsInteger(ResponsavelUsuario());
    // A fixed person, set when the window is opened for somebody in particular, is filled in on
    // each new entry; 0 leaves the field blank.
    if (FPessoaFixa > 0) DataSet.FieldByName("PESSOA")->SetAsInteger(FPessoaFixa);
}

// Remembers the row's description and account number as the last accepted texts, which is what the
// two OnChange handlers compare against and go back to.
void TDMFichaPessoa::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastroQUARV::TabelaPrincipalAfterScroll(DataSet);
    FDescricaoTipo = DataSet.FieldByName("DESCRICAO_DOCUMENTO")->AsString();
    FNumeroConta = DataSet.FieldByName("NUMERO_CONTA")->AsString();
}

// Takes a type prefix and brings over its description, its D/C side and its account. For a type
// ADI with side D and account 99999, setting TIPO to ADI fills in all of these.
void TDMFichaPessoa::validarTipo(db::TField& Campo) {
    if (FInterno) return;
    const std::string prefixo = rtl::Trim(Campo.AsString());
    // Clearing the type clears just its description; the side and the account already on the entry
    // stay.
    if (prefixo.empty()) {
        FDescricaoTipo.clear();
        AtribuirCalculado(*TabelaPrincipal.FieldByName("DESCRICAO_DOCUMENTO"), rtl::Variant(), FInterno);
        return;
    }
    if (!FDMTipoDocumento->Localizar("PREFIXO", prefixo) || !ModuloTemRegistro(FDMTipoDocumento))
        throw rtl::Exception(rtl::Format("%s '%s' não cadastrado", {Campo.DisplayLabel(), prefixo}));
    db::TIBDataSet& tipo = FDMTipoDocumento->TabelaPrincipal;
    // Remembered before the field is assigned, so validarDescricaoTipo sees an equal text and does
    // not start a search of its own.
    FDescricaoTipo = tipo.FieldByName("DESCRICAO")->AsString();
    AtribuirCalculado(*TabelaPrincipal.FieldByName("DESCRICAO_DOCUMENTO"), FDescricaoTipo, FInterno);
    AtribuirCalculado(*TabelaPrincipal.FieldByName("DC"), tipo.FieldByName("DC")->AsVariant());
    // A plain assignment on purpose: FInterno is zero at this point, so validarConta runs and
    // fills in the number and the bank. A type without an account passes null, which blanks both.
    TabelaPrincipal.FieldByName("CONTA")->SetAsVariant(tipo.FieldByName("CONTA")->AsVariant());
}

// Treats the typed description as a search text, not as a value to keep. Typing ADIANTAMENTO on a
// blank entry first blanks the field again, then sets TIPO to ADI, and validarTipo writes the
// description found.
void TDMFichaPessoa::validarDescricaoTipo(db::TField& Campo) {
    if (FInterno || Campo.AsString() == FDescricaoTipo) return;
    const std::string digitado = Campo.AsString();
    // The accepted text goes back before the search, so when nothing is found the description
    // still agrees with the unchanged TIPO, and no error is raised.
    AtribuirCalculado(Campo, FDescricaoTipo, FInterno);
    if (!rtl::Trim(digitado).empty() && FDMTipoDocumento->Localizar("DESCRICAO", digitado, 2, true) &&
        ModuloTemRegistro(FDMTipoDocumento))
        TabelaPrincipal.FieldByName("TIPO")->SetAsString(
            FDMTipoDocumento->TabelaPrincipal.FieldByName("PREFIXO")->AsString());
}

// Fills the account's number and bank name from its code. A null code skips the search and leaves
// both texts empty; an unknown one is refused by the exception.
void TDMFichaPessoa::validarConta(db::TField& Campo) {
    if (FInterno) return;
    std::string numero, banco;
    if (!Campo.IsNull()) {
        if (!FDMContas->Localizar("CODIGO", std::to_string(Campo.AsInteger())) || !ModuloTemRegistro(FDMContas))
            throw rtl::Exception(rtl::Format("%s '%s' não cadastrado", {Campo.DisplayLabel(), Campo.AsString()}));
        numero = FDMContas->TabelaPrincipal.FieldByName("NUMERO")->AsString();
        banco = FDMContas->TabelaPrincipal.FieldByName("NOME_BANCO")->AsString();
    }
    // Updated ahead of NUMERO_CONTA, whose handler compares with it and returns when the two are
    // equal.
    FNumeroConta = numero;
    AtribuirCalculado(*TabelaPrincipal.FieldByName("NUMERO_CONTA"), numero, FInterno);
    AtribuirCalculado(*TabelaPrincipal.FieldByName("DESCRICAO_CONTA"), banco, FInterno);
}

void TDMFichaPessoa::validarNumeroConta(db::TField& Campo) {
    if (FInterno || Campo.AsString() == FNumeroConta) return;
    const std::string numero = Campo.AsString();
    // Restored before anything can fail, so an unknown number raises its error with the old number
    // and account still matching. A blank text ends here too, with the account kept.
    AtribuirCalculado(Campo, FNumeroConta, FInterno);
    if (rtl::Trim(numero).empty()) return;
    if (!FDMContas->Localizar("NUMERO", numero) || !ModuloTemRegistro(FDMContas))
        throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {Campo.DisplayLabel(), numero}));
    // Assigning the code runs validarConta, which writes the number and the bank name; nothing
    // else needs to be copied here.
    TabelaPrincipal.FieldByName("CONTA")->SetAsInteger(FDMContas->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

void TDMFichaPessoa::PesquisarCentroCusto() { FCentroCusto->Pesquisar(); }
void TDMFichaPessoa::PesquisarPessoa() { FPessoa->Pesquisar(); }
void TDMFichaPessoa::PesquisarResponsavel() { FResponsavel->Pesquisar(); }

void TDMFichaPessoa::PesquisarConta() {
    if (FDMContas->Pesquisar() && ModuloTemRegistro(FDMContas)) {
        // The search can be opened while the entry is only being viewed, and a field takes a value
        // only in an editing state. A search given up changes nothing and does not start an edit.
        if (!EmEdicao()) Alterar();
        TabelaPrincipal.FieldByName("CONTA")->SetAsInteger(FDMContas->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
    }
}

void TDMFichaPessoa::PesquisarTipoDocumento() {
    if (FDMTipoDocumento->Pesquisar() && ModuloTemRegistro(FDMTipoDocumento)) {
        if (!EmEdicao()) Alterar();
        // Goes through validarTipo like a typed prefix, so the description, side and account
        // follow the type chosen.
        TabelaPrincipal.FieldByName("TIPO")->SetAsString(
            FDMTipoDocumento->TabelaPrincipal.FieldByName("PREFIXO")->AsString());
    }
}

// ---- The cheque issued at the save ----

void TDMFichaPessoa::emitirCheque() {
    // Asks for the cheque number and reserves the cheque's record number; the cheque row itself is
    // inserted later, by AntesConfirmar. It does nothing unless SetEmitirCheque(true) was called
    // and there is an entry to work on.
    db::TIBDataSet& t = TabelaPrincipal;
    if (!FEmitirCheque || !t.Active() || (t.IsEmpty() && !EmEdicao())) return;
    // Only a debit on an account other than cash gets a cheque; credits, cash entries and entries
    // without an account are saved with no question asked.
    if (t.FieldByName("CONTA")->IsNull() || t.FieldByName("CONTA")->AsInteger() == ContaCaixa ||
        t.FieldByName("DC")->AsString() != "D")
        return;
    const int conta = t.FieldByName("CONTA")->AsInteger();
    // Suggests the account's next number padded to six digits, for instance 42 as 000042.
    // Declining the question returns with FNovoCheque still 0, and the save goes on without a
    // cheque.
    std::string resposta = rtl::Format("%6.6d", {ProximoNumeroCheque(conta, FBancoDados)});
    if (!ui::InputQuery("Emitir cheques", "Informe o nº do cheque: ", resposta)) return;
    int numero = 0;
    // The padded text is read back as a number, 000042 as 42. Text that is not a number, zero and
    // negatives raise an error, which AntesGravar shows before cancelling the save.
    if (!rtl::TryStrToInt(rtl::Trim(rtl::Copy(resposta, 1, 6)), numero) || numero <= 0)
        throw rtl::Exception(rtl::Format("'%s' não é um número de cheque válido", {resposta}));
    db::TIBSQL q;
    q.SetDatabase(FBancoDados);
    q.SetTransaction(&TRLocal);
    TRLocal.EnsureStarted();
    // The record number is needed now, to be put in the entry before it is posted. Firebird
    // generators are not undone by a rollback, so a failed save leaves a gap in the numbers, never
    // a repeated one.
    q.SQL().SetText("select gen_id(GEN_CHEQUES_NUMLANCTO, 1) from RDB$DATABASE");
    q.ExecQuery();
    FNovoCheque = q.Fields(0)->AsInteger();
    FNumeroNovoCheque = numero;
    if (!EmEdicao()) Alterar();
    ++FInterno;
    t.FieldByName("CHEQUE_NUMLANCTO")->SetAsInteger(FNovoCheque);
    --FInterno;
}

// Prepares the cheque before the entry is posted. The base goes first and may cancel, in which
// case nothing is asked or reserved.
void TDMFichaPessoa::AntesGravar(bool& Cancelar) {
    TDMCadastroQUARV::AntesGravar(Cancelar);
    if (Cancelar) return;
    // A save that failed after the number was taken starts again without it.
    if (FNovoCheque != 0 && TabelaPrincipal.FieldByName("CHEQUE_NUMLANCTO")->AsInteger() == FNovoCheque)
        TabelaPrincipal.FieldByName("CHEQUE_NUMLANCTO")->Clear();
    // Reset on each save, so that AntesConfirmar inserts a cheque only when this very save has
    // prepared one.
    FNovoCheque = FNumeroNovoCheque = 0;
    FChequeAbrir = 0;
    try {
        // An error in the cheque number is shown here and turned into a cancelled save, so it does
        // not leave this method as an exception.
        emitirCheque();
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        Cancelar = true;
        return;
    }
    // Read after emitirCheque, so it holds the new cheque's number, or the one the entry was
    // already linked to, or 0.
    FChequeAbrir = TabelaPrincipal.FieldByName("CHEQUE_NUMLANCTO")->IsNull()
                       ? 0
                       : TabelaPrincipal.FieldByName("CHEQUE_NUMLANCTO")->AsInteger();
}

// Inserts the cheque prepared by emitirCheque, with values taken from the entry as it is being
// saved.
void TDMFichaPessoa::AntesConfirmar() {
    TDMCadastroQUARV::AntesConfirmar();
    if (FNovoCheque == 0) return;
    // The cheque goes in the entry's own transaction: both or neither.
    db::TIBDataSet& t = TabelaPrincipal;
    db::TIBSQL q;
    q.SetDatabase(FBancoDados);
    q.SetTransaction(&TRLocal);
    // DATA appears twice, so the issue date and the due date are both the entry's date; interest
    // and discount start at zero.
    q.SQL().SetText(
        "insert into CHEQUES (NUMLANCTO, DATAEMISSAO, DATAVENCTO, TIPO, SITUACAO, CONTA, NUMCHEQUE, VALOR, JUROS, "
        "DESCONTO, FAVORECIDO)\nvalues (:NUMLANCTO, :DATA, :DATA, 'E', 0, :CONTA, :NUMCHEQUE, :VALOR, 0, 0, "
        ":FAVORECIDO)");
    // The same number already written to the entry's CHEQUE_NUMLANCTO, which is what links the two
    // records.
    q.ParamByName("NUMLANCTO")->SetAsInteger(FNovoCheque);
    q.ParamByName("DATA")->SetAsDateTime(t.FieldByName("DATA")->AsDateTime());
    q.ParamByName("CONTA")->SetAsInteger(t.FieldByName("CONTA")->AsInteger());
    q.ParamByName("NUMCHEQUE")->SetAsInteger(FNumeroNovoCheque);
    q.ParamByName("VALOR")->SetAsCurrency(t.FieldByName("VALOR")->AsCurrency());
    q.ParamByName("FAVORECIDO")->SetAsString(t.FieldByName("NOME_PESSOA")->AsString());
    q.ExecQuery();
    // Logged in TRLocal as well, so undoing the save also undoes the record of the cheque's
    // insertion.
    if (!FDesabilitarLog) GravarLogTabela('I', "CHEQUES", rtl::Variant(FNovoCheque), FJustificativa, &TRLocal);
}

void TDMFichaPessoa::AposGravar() {
    TDMCadastroQUARV::AposGravar();
    // The cheque is stored now and no longer pending. If FNovoCheque kept its number, the next
    // save of this entry would take the link for the remains of a failed save and clear it.
    FNovoCheque = FNumeroNovoCheque = 0;
    if (FChequeAbrir <= 0) return;
    if (!ClasseFormDoMenu("Cadastro1")) return;   // the user may not open the cheques' window
    // A separate module without an owner, released on return; the modal window has closed by then.
    // If the cheque is not found, no window opens.
    auto dm = std::unique_ptr<TDMCheques>(ui::New<TDMCheques>(nullptr, FBancoDados));
    if (dm->Localizar("NUMLANCTO", std::to_string(FChequeAbrir)) && ModuloTemRegistro(dm.get()))
        AbrirCadastroModal("Cadastro1", *dm);
}

}  // namespace quarv
