/*
 * Keeps the cheque register: one dataset for the cheque and two cached ones for the payments and
 * person-account entries linked to it. Field events carry most of the work: a code typed looks up
 * its name, while a name typed searches for its code and sets that, whose own event writes the
 * name back. FInterno, a counter, silences most of those events while the module itself writes,
 * and the FNome fields and FNumeroConta hold the last accepted names. On saving, AntesGravar may
 * cancel for a missing link or situation date, and AntesConfirmar clears later history.
 */
#include "business/finance/ChequesDados.h"

#include <cmath>
#include <memory>

#include "business/finance/ContasDados.h"
#include "business/finance/EmitentesDados.h"
#include "business/finance/FichaPessoaDados.h"
#include "business/finance/ImpressaoCheques.h"
#include "common/EncargosReceber.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/AbrirCadastro.h"
#include "framework/Interfaces.h"
#include "platform/rtl/Math.h"
#include "platform/db/IBSQL.h"
#include "platform/devices/CMC7.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "registers/BancosDados.h"
#include "registers/DadosClientes.h"

namespace quarv {

using db::TDataSetState;
using db::TFieldType;

namespace {

// The payments a cheque may pay: the search "Pagamentos em Cheques".
class TDMPagamentosCheque : public TDMCadastroQUARV {
public:
    explicit TDMPagamentosCheque(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                                 bool ModoInterno = true)
        : TDMCadastroQUARV(AOwner, BancoDados, ModoInterno) {
        SetName("DMPagamentosCheque");
        db::TIBDataSet& t = TabelaPrincipal;
        // The origin goes beside each name because the query joins several aliases, and a bare
        // column name would not tell which table it comes from.
        auto campo = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, const char* origem,
                         int tag = 0) { return AdicionarCampoOrigem(t, nome, tipo, tamanho, rotulo, origem, tag); };
        campo("NUMERO_DOCUMENTO", TFieldType::ftString, 60, "Nº Documento", "PG.NUMERO_DOCUMENTO");
        campo("DATAEMISSAO", TFieldType::ftDate, 0, "Emissão", "PG.DATAEMISSAO");
        campo("DATALANCTO", TFieldType::ftDate, 0, "Lançamento", "PG.DATALANCTO");
        campo("FORNECEDOR", TFieldType::ftInteger, 0, "Fornecedor", "PG.FORNECEDOR");
        // A payable without a supplier code carries the creditor's name itself; otherwise the name
        // comes from PESSOAS. Keep this expression equal to the one in GetSQLPrincipal, or the
        // origin would no longer describe the column shown.
        campo("NOME_CREDOR", TFieldType::ftString, 120, "Credor",
              "IIF(PG.FORNECEDOR is null, PG.NOME_CREDOR, PE.NOME_RAZAOSOCIAL)");
        campo("HISTORICO", TFieldType::ftString, 65, "Histórico", "PG.HISTORICO");
        campo("DATAVENCTO", TFieldType::ftDate, 0, "Vencimento", "PG.DATAVENCTO");
        // ID names the title and NUMPAG the payment within it. AssociarPagamento needs both to
        // tell one payment from another.
        campo("ID", TFieldType::ftInteger, 0, "ID", "PM.ID", 1);
        campo("NUMPAG", TFieldType::ftInteger, 0, "Nº Pagto.", "PM.NUMPAG", 1);
        campo("DATAPAGTO", TFieldType::ftDate, 0, "Data Pagto.", "PM.DATAPAGTO");
        campo("JUROPAGO", TFieldType::ftBCD, 4, "Juros", "PM.JUROPAGO");
        campo("DESCONTO", TFieldType::ftBCD, 4, "Desconto", "PM.DESCONTO");
        campo("VALORPAGO", TFieldType::ftBCD, 4, "Valor Pago", "PM.VALORPAGO")->DisplayFormat = ",0.00";
        campo("FORMA_PAGAMENTO", TFieldType::ftInteger, 0, "Forma Pagto.", "PM.FORMA_PAGAMENTO");
        campo("CONTA", TFieldType::ftInteger, 0, "Conta", "PM.CONTA");
        campo("RESPONSAVEL", TFieldType::ftInteger, 0, "Responsável", "PM.RESPONSAVEL");
        campo("NOME_RESPONSAVEL", TFieldType::ftString, 120, "Nome do Responsável", "FU.NOME_RAZAOSOCIAL");
        campo("DESPESA", TFieldType::ftString, 50, "Despesa", "PG.DESPESA");
        campo("GRUPO", TFieldType::ftString, 50, "Grupo", "PG.GRUPO");
        campo("MES_REFERENCIA", TFieldType::ftString, 7, "Mês Ref.", "PG.MES_REFERENCIA");
        campo("COMPRA", TFieldType::ftInteger, 0, "Compra", "PG.COMPRA");
        campo("PARCELA", TFieldType::ftInteger, 0, "Parcela", "PG.PARCELA");
        campo("VALOR", TFieldType::ftBCD, 4, "Valor", "PG.VALOR")->DisplayFormat = ",0.00";
    }
    // Starts from PAGAMENTOS, so a title paid in three parts gives three rows. The left joins keep
    // a payment whose supplier or responsible person has no row in PESSOAS.
    std::string GetSQLPrincipal() override {
        return "select PG.NUMERO_DOCUMENTO\n, PG.DATAEMISSAO\n, PG.DATALANCTO\n, PG.FORNECEDOR\n"
               ", IIF(PG.FORNECEDOR is null, PG.NOME_CREDOR, PE.NOME_RAZAOSOCIAL) NOME_CREDOR\n, PG.HISTORICO\n"
               ", PG.DATAVENCTO\n, PM.ID\n, PM.NUMPAG\n, PM.DATAPAGTO\n, PM.JUROPAGO\n, PM.DESCONTO\n"
               ", PM.VALORPAGO\n, PM.FORMA_PAGAMENTO\n, PM.CONTA\n, PM.RESPONSAVEL\n"
               ", FU.NOME_RAZAOSOCIAL NOME_RESPONSAVEL\n, PG.DESPESA\n, PG.GRUPO\n, PG.MES_REFERENCIA\n"
               ", PG.COMPRA\n, PG.PARCELA\n, PG.VALOR\nfrom PAGAMENTOS PM\nleft join PAGAR PG on (PG.ID = PM.ID)\n"
               "left join PESSOAS PE on (PE.CODIGO = PG.FORNECEDOR)\n"
               "left join PESSOAS FU on (FU.CODIGO = PM.RESPONSAVEL)";
    }
};

// Fixed-width fields such as AGENCIA can come back padded with blanks; trimming lets them be
// tested for empty and passed on as plain values.
std::string semBrancos(const db::TField& f) { return rtl::Trim(f.AsString()); }

}  // namespace

// Declares the fields, wires their events and writes the SQL of the three datasets. The handlers
// reach FDMBancos and FDMContas when a field changes, not here, so those modules may be made
// later, in DataModuleCreate.
TDMCheques::TDMCheques(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastroQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMCheques");
    db::TIBDataSet& t = TabelaPrincipal;
    auto campo = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, const char* origem,
                     int tag = 0, bool obrigatorio = false) {
        return AdicionarCampoOrigem(t, nome, tipo, tamanho, rotulo, origem, tag, obrigatorio);
    };
    // Returns the field it formats, so the VALORTOTAL line can go on to set ReadOnly.
    auto dinheiro = [](db::TField* f) {
        f->DisplayFormat = "###,###,##0.00";
        f->EditFormat = "###,###,##0.00";
        return f;
    };
    campo("NUMLANCTO", TFieldType::ftInteger, 0, "Nº Lancto.", "CH.NUMLANCTO", 1, true)->DisplayFormat = "0000000";
    campo("DATAEMISSAO", TFieldType::ftDate, 0, "Emissão", "CH.DATAEMISSAO");
    campo("TIPO", TFieldType::ftFixedChar, 1, "Tipo", "CH.TIPO");
    campo("SITUACAO", TFieldType::ftInteger, 0, "Situação", "CH.SITUACAO");
    campo("DATA_SITUACAO", TFieldType::ftDate, 0, "Data Sit.", "CH.DATA_SITUACAO");
    campo("NUMCHEQUE", TFieldType::ftInteger, 0, "Cheque", "CH.NUMCHEQUE")->DisplayFormat = "000000";
    campo("DATAVENCTO", TFieldType::ftDate, 0, "Vencto.", "CH.DATAVENCTO");
    campo("CONTROLE", TFieldType::ftInteger, 0, "Nº Controle", "CH.CONTROLE")->DisplayFormat = "0000000";
    campo("DATAENTRADA", TFieldType::ftDate, 0, "Entrada", "CH.DATAENTRADA");
    campo("NUMBANCO", TFieldType::ftFixedChar, 3, "Banco", "CH.NUMBANCO");
    campo("NOMEBANCO", TFieldType::ftString, 30, "Nome do Banco", "BA.NOME");
    campo("AGENCIA", TFieldType::ftFixedChar, 4, "Agência", "CH.AGENCIA");
    campo("CONTAEMIT", TFieldType::ftFixedChar, 10, "Conta Emitente", "CH.CONTAEMIT");
    // Eighteen characters hold the longest formatted document, a CNPJ of 14 digits with its 4
    // separators.
    campo("EMITENTE", TFieldType::ftString, 18, "CPF/CNPJ do Emitente", "CH.EMITENTE");
    // A column of CHEQUES itself, unlike NOMEBANCO and NOME_CLIENTE, which come from joined
    // tables. The name is therefore saved with the cheque.
    campo("NOMEEMITENTE", TFieldType::ftString, 120, "Emitente", "CH.NOMEEMITENTE");
    campo("CLIENTE", TFieldType::ftInteger, 0, "Cliente", "CH.CLIENTE")->DisplayFormat = "00000";
    campo("NOME_CLIENTE", TFieldType::ftString, 120, "Nome do Cliente", "PE.NOME_RAZAOSOCIAL");
    campo("CONTA", TFieldType::ftInteger, 0, "Conta", "CH.CONTA");
    campo("NUMCONTA", TFieldType::ftString, 10, "Nº Conta", "CT.NUMERO");
    dinheiro(campo("VALOR", TFieldType::ftBCD, 4, "Valor do Cheque R$", "CH.VALOR", 0, true));
    dinheiro(campo("JUROS", TFieldType::ftBCD, 4, "Juros R$", "CH.JUROS", 0, true));
    dinheiro(campo("DESCONTO", TFieldType::ftBCD, 4, "Desconto R$", "CH.DESCONTO", 0, true));
    // Read-only for the user: recalcularTotal fills it through AtribuirCalculado whenever one of
    // its three parts changes.
    dinheiro(campo("VALORTOTAL", TFieldType::ftBCD, 4, "Valor Total R$", "CH.VALORTOTAL"))->ReadOnly = true;
    campo("FAVORECIDO", TFieldType::ftString, 120, "Favorecido", "CH.FAVORECIDO");
    campo("TELEFONE", TFieldType::ftString, 30, "Telefone", "CH.TELEFONE");
    campo("OBSERVACOES", TFieldType::ftMemo, 0, "Observações", "CH.OBSERVACOES");
    campo("QTLANCTO", TFieldType::ftInteger, 0, "Qt. Lanctos.", "CH.QTLANCTO")->Visible = false;
    // The joined names, VALORTOTAL and QTLANCTO are absent from the column list, so saving does
    // not write them. The last argument selects a single cheque by its key; it is built by adding
    // a where clause to the main query.
    DefinirSQLAtualizacao(t, "CHEQUES",
                          {"AGENCIA", "CLIENTE", "CONTA", "CONTAEMIT", "CONTROLE", "DATAEMISSAO", "DATAENTRADA",
                           "DATAVENCTO", "DESCONTO", "EMITENTE", "FAVORECIDO", "JUROS", "NOMEEMITENTE", "NUMBANCO",
                           "NUMCHEQUE", "NUMLANCTO", "OBSERVACOES", "TELEFONE", "TIPO", "VALOR", "SITUACAO",
                           "DATA_SITUACAO"},
                          {"NUMLANCTO"}, GetSQLPrincipal() + "\nwhere CH.NUMLANCTO = :NUMLANCTO");
    t.GeneratorField.Generator = "GEN_CHEQUES_NUMLANCTO";
    t.GeneratorField.Field = "NUMLANCTO";

    db::TField& emitente = *t.FieldByName("EMITENTE");
    // Blank text becomes null instead of an empty string. Other text is stored formatted, the form
    // in which emitenteAlterado looks it up in EMITENTES.
    emitente.OnSetText = [](db::TField& f, const std::string& texto) {
        if (rtl::Trim(texto).empty()) f.Clear();
        else f.SetAsString(FormatarCPFCNPJ(texto));
    };
    // The document is checked in OnValidate, where an exception refuses the value. The lookup
    // waits for OnChange, when the field already holds the accepted document, because it may open
    // a window and write other fields.
    emitente.OnValidate = [this](db::TField& f) { validarEmitente(f); };
    emitente.OnChange = [this](db::TField&) {
        if (!FInterno) emitenteAlterado();
    };
    // Typing a name is a search. Text equal to FNomeEmitente is the module's own write or no
    // change, and is ignored, as is a blank. A hit sets EMITENTE, whose event then writes the full
    // name; a miss puts the last accepted name back.
    t.FieldByName("NOMEEMITENTE")->OnChange = [this](db::TField& f) {
        if (FInterno || f.AsString() == FNomeEmitente || rtl::Trim(f.AsString()).empty()) return;
        const std::string digitado = f.AsString();
        auto dm = std::unique_ptr<TDMEmitentes>(ui::New<TDMEmitentes>(nullptr, FBancoDados, true));
        if (dm->Localizar("NOMERAZAO", digitado, 2, true) && ModuloTemRegistro(dm.get()))
            TabelaPrincipal.FieldByName("EMITENTE")->SetAsString(
                dm->TabelaPrincipal.FieldByName("CPFCNPJ")->AsString());
        else
            AtribuirCalculado(f, FNomeEmitente, FInterno);
    };
    t.FieldByName("NUMBANCO")->OnValidate = [this](db::TField& f) { validarBanco(f); };
    // A name that is found sets NUMBANCO, and validarBanco then writes the bank's full name here.
    // That second change stops at the comparison with FNomeBanco, so the two handlers do not chase
    // each other.
    t.FieldByName("NOMEBANCO")->OnChange = [this](db::TField& f) {
        if (FInterno || f.AsString() == FNomeBanco) return;
        const std::string digitado = f.AsString();
        if (FDMBancos->Localizar("NOME", digitado, 2, true) && ModuloTemRegistro(FDMBancos))
            TabelaPrincipal.FieldByName("NUMBANCO")->SetAsString(
                FDMBancos->TabelaPrincipal.FieldByName("NUMBANCO")->AsString());
        else
            AtribuirCalculado(f, FNomeBanco, FInterno);
    };
    t.FieldByName("CLIENTE")->OnValidate = [this](db::TField& f) { validarCliente(f); };
    t.FieldByName("NOME_CLIENTE")->OnChange = [this](db::TField& f) { validarNomeCliente(f); };
    t.FieldByName("CONTA")->OnValidate = [this](db::TField& f) { validarConta(f); };
    t.FieldByName("NUMCONTA")->OnChange = [this](db::TField& f) { validarNumeroConta(f); };
    t.FieldByName("DATA_SITUACAO")->OnValidate = [this](db::TField& f) { validarDataSituacao(f); };
    // Runs after validarDataSituacao has compared the new date with the old one, so the next
    // comparison is against the last accepted date. With 10 May stored, typing 12 May and then 11
    // May counts as going back and asks the user.
    t.FieldByName("DATA_SITUACAO")->OnChange = [this](db::TField& f) {
        DataSituacaoAnterior = f.IsNull() ? 0 : f.AsDateTime();
    };
    // This handler does not test FInterno, so the total also follows amounts written by the
    // module, such as the zeros of a new cheque.
    for (const char* n : {"VALOR", "JUROS", "DESCONTO"})
        t.FieldByName(n)->OnChange = [this](db::TField&) { recalcularTotal(); };

    // The labels give the codes used below: E issued and R received; situation 1 settled, 2
    // returned, 3 voided. Situation 0, the value of a new cheque, has no highlight.
    AdicionarRegistroDestacado("TIPO", 0, rtl::Variant(std::string("E")), ui::TColor(0x008080), "Emitido");
    AdicionarRegistroDestacado("TIPO", 0, rtl::Variant(std::string("R")), ui::TColor(0x008000), "Recebido");
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(2), ui::TColor(0x0000FF), "Devolvido");
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(1), ui::TColor(0xC0C0C0), "Quitado");
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(3), ui::TColor(0x808080), "Inutilizado");

    // The payments the cheque paid.
    db::TIBDataSet& p = dstPagamentos;
    p.Name = "dstPagamentos";
    p.SetTransaction(&TRLocal);
    // Links added or removed stay in memory until the updates are applied, so they can be dropped
    // together with an abandoned edit.
    p.SetCachedUpdates(true);
    AdicionarCampo(p, "CHEQUE_NUMLANCTO", TFieldType::ftInteger, 0, "Cheque", 1, true)->Visible = false;
    AdicionarCampo(p, "NUMERO_DOCUMENTO", TFieldType::ftString, 60, "Nº Documento");
    AdicionarCampo(p, "DATAEMISSAO", TFieldType::ftDate, 0, "Emissão");
    AdicionarCampo(p, "FORNECEDOR", TFieldType::ftInteger, 0, "Fornecedor")->DisplayFormat = "00000";
    AdicionarCampo(p, "NOME_CREDOR", TFieldType::ftString, 120, "Credor");
    AdicionarCampo(p, "HISTORICO", TFieldType::ftString, 65, "Histórico");
    AdicionarCampo(p, "DATAVENCTO", TFieldType::ftDate, 0, "Vencimento");
    AdicionarCampo(p, "PAGAR_ID", TFieldType::ftInteger, 0, "ID", 1, true)->Visible = false;
    AdicionarCampo(p, "PAGAMENTO_NUMPAG", TFieldType::ftInteger, 0, "Nº Pagto.", 1, true);
    AdicionarCampo(p, "DATAPAGTO", TFieldType::ftDate, 0, "Data Pagto.");
    AdicionarCampo(p, "VALORPAGO", TFieldType::ftBCD, 4, "Valor Pago R$")->DisplayFormat = "###,###,##0.00";
    // Starts from the link table with left joins, so a link whose payment or title cannot be found
    // still shows as a row and can be removed.
    p.SelectSQL().SetText(
        "select CP.CHEQUE_NUMLANCTO\n, PG.NUMERO_DOCUMENTO\n, PG.DATAEMISSAO\n, PG.FORNECEDOR\n"
        ", IIF(PG.FORNECEDOR is null, PG.NOME_CREDOR, PE.NOME_RAZAOSOCIAL) NOME_CREDOR\n, PG.HISTORICO\n"
        ", PG.DATAVENCTO\n, CP.PAGAR_ID\n, CP.PAGAMENTO_NUMPAG\n, PM.DATAPAGTO\n, PM.VALORPAGO\n"
        "from CHEQUE_PAGAMENTO CP\n"
        "left join PAGAMENTOS PM on (PM.ID = CP.PAGAR_ID and PM.NUMPAG = CP.PAGAMENTO_NUMPAG)\n"
        "left join PAGAR PG on (PG.ID = CP.PAGAR_ID)\nleft join PESSOAS PE on (PE.CODIGO = PG.FORNECEDOR)\n"
        "where CP.CHEQUE_NUMLANCTO = :NUMLANCTO");
    // The three columns are at once the data and the key, as a link has nothing but its identity.
    // The document, dates and amounts in the list are for display and are not written back.
    DefinirSQLAtualizacao(p, "CHEQUE_PAGAMENTO", {"CHEQUE_NUMLANCTO", "PAGAR_ID", "PAGAMENTO_NUMPAG"},
                          {"CHEQUE_NUMLANCTO", "PAGAR_ID", "PAGAMENTO_NUMPAG"});

    // The person-account entries: linking writes the entry's cheque, it
    // never makes nor deletes an entry.
    db::TIBDataSet& fp = dstFichaPessoa;
    fp.Name = "dstFichaPessoa";
    fp.SetTransaction(&TRLocal);
    fp.SetCachedUpdates(true);
    AdicionarCampo(fp, "CHEQUE_NUMLANCTO", TFieldType::ftInteger, 0, "Cheque")->Visible = false;
    AdicionarCampo(fp, "NUMLANCTO", TFieldType::ftInteger, 0, "Nº Lancto.", 1, true)->DisplayFormat = "0000000";
    AdicionarCampo(fp, "NUMDOC", TFieldType::ftString, 10, "Nº Docto.");
    AdicionarCampo(fp, "DATA", TFieldType::ftDate, 0, "Data");
    AdicionarCampo(fp, "TIPO", TFieldType::ftFixedChar, 3, "Tipo Doc.");
    AdicionarCampo(fp, "PESSOA", TFieldType::ftInteger, 0, "Código")->DisplayFormat = "00000";
    AdicionarCampo(fp, "NOME_PESSOA", TFieldType::ftString, 120, "Nome");
    AdicionarCampo(fp, "HISTORICO", TFieldType::ftString, 40, "Histórico");
    AdicionarCampo(fp, "VALOR", TFieldType::ftBCD, 2, "Valor R$")->DisplayFormat = "###,###,##0.00";
    fp.SelectSQL().SetText(
        "select fp.CHEQUE_NUMLANCTO\n, fp.NUMLANCTO\n, fp.NUMDOC\n, fp.DATA\n, fp.TIPO\n, fp.PESSOA\n"
        ", p.NOME_RAZAOSOCIAL NOME_PESSOA\n, fp.HISTORICO\n, fp.VALOR\nfrom FICHA_PESSOA fp\n"
        "left join PESSOAS p on (p.CODIGO = fp.PESSOA)\nwhere fp.CHEQUE_NUMLANCTO = :NUMLANCTO");
    // Rows appended by AssociarFichaPessoa end up here. Linking entry 50 to cheque 7 runs an
    // update that puts 7 in CHEQUE_NUMLANCTO where NUMLANCTO is 50.
    fp.InsertSQL().SetText("update FICHA_PESSOA set CHEQUE_NUMLANCTO = :CHEQUE_NUMLANCTO where NUMLANCTO = :NUMLANCTO");
    fp.ModifySQL().SetText(
        "update FICHA_PESSOA set CHEQUE_NUMLANCTO = :CHEQUE_NUMLANCTO, NUMLANCTO = :NUMLANCTO\n"
        "where NUMLANCTO = :OLD_NUMLANCTO");
    // Deleting the row from the list frees the entry: its cheque goes back to null and the entry
    // itself remains, free to be linked again.
    fp.DeleteSQL().SetText("update FICHA_PESSOA set CHEQUE_NUMLANCTO = null where NUMLANCTO = :OLD_NUMLANCTO");
}

TDMCheques::~TDMCheques() = default;

// The constructor appends "where CH.NUMLANCTO = ..." to this text, so it must not end in a where
// or order by of its own. The left joins keep cheques that have no account, bank or client. The
// client's name goes through CLIENTES to PESSOAS, so a person who is not a client gives no name.
std::string TDMCheques::GetSQLPrincipal() {
    return "select CH.NUMLANCTO\n, CH.DATAEMISSAO\n, CH.TIPO\n, CH.SITUACAO\n, CH.DATA_SITUACAO\n, CH.NUMCHEQUE\n"
           ", CH.DATAVENCTO\n, CH.CONTROLE\n, CH.DATAENTRADA\n, CH.NUMBANCO\n, BA.NOME NOMEBANCO\n, CH.AGENCIA\n"
           ", CH.CONTAEMIT\n, CH.EMITENTE\n, CH.NOMEEMITENTE\n, CH.CLIENTE\n, PE.NOME_RAZAOSOCIAL NOME_CLIENTE\n"
           ", CH.CONTA\n, CT.NUMERO NUMCONTA\n, CH.VALOR\n, CH.JUROS\n, CH.DESCONTO\n, CH.VALORTOTAL\n"
           ", CH.FAVORECIDO\n, CH.TELEFONE\n, CH.OBSERVACOES\n, CH.QTLANCTO \nfrom CHEQUES CH\n"
           "left join CONTAS CT on (CT.CODIGO = CH.CONTA)\nleft join BANCOS BA on (CH.NUMBANCO = BA.NUMBANCO)\n"
           "left join CLIENTES CL on (CL.CODIGO = CH.CLIENTE)\nleft join PESSOAS PE on (PE.CODIGO = CL.CODIGO)";
}

std::string TDMCheques::GetTabelaLog() { return "CHEQUES"; }

// These two lookup modules are owned by this one and reused for each validation and search, while
// the issuer and client modules are made for a single search and freed.
void TDMCheques::DataModuleCreate() {
    TDMCadastroQUARV::DataModuleCreate();
    FDMBancos = ui::New<TDMBancos>(this, FBancoDados, true);
    // The third argument differs from that of TDMBancos, so internal mode is set by a separate
    // call. Balances are turned off, as just the code and the number are read from here.
    FDMContas = ui::New<TDMContas>(this, FBancoDados, 1);
    FDMContas->SetModoInterno(true);
    FDMContas->SetMostrarSaldos(false);
}

// Moves the link datasets and the lookup modules to the new database with the cheque, since their
// queries must see the same data. The null tests let this run before DataModuleCreate has made the
// modules.
void TDMCheques::AoAlterarBancoDados() {
    TDMCadastroQUARV::AoAlterarBancoDados();
    for (db::TIBDataSet* d : {&dstPagamentos, &dstFichaPessoa})
        if (FBancoDados) d->SetDatabase(FBancoDados);
    for (TDMCadastro* m : std::initializer_list<TDMCadastro*>{FDMBancos, FDMContas})
        if (m && FBancoDados) m->SetBancoDados(FBancoDados);
}

// Replaces the list with the cheque and its two link datasets, the cheque ahead of the rows that
// refer to it.
void TDMCheques::GetDataSets(TADataSets& DataSets) {
    DataSets = {&TabelaPrincipal, &dstPagamentos, &dstFichaPessoa};
}

void TDMCheques::focar(const char* Campo) {
    FCampoFocado = Campo;
    FocarCampoNaTela(*TabelaPrincipal.FieldByName(Campo));
}

// Reads the links of the current cheque again. Without a row, or with a null key, the parameter is
// 0, so the datasets are still open for code that walks or appends to them.
void TDMCheques::reabrirDetalhes() {
    const rtl::Variant lancto = TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty()
                                    ? TabelaPrincipal.FieldByName("NUMLANCTO")->AsVariant()
                                    : rtl::Variant();
    for (db::TIBDataSet* d : {&dstPagamentos, &dstFichaPessoa}) {
        // Closing is needed for the new parameter to take effect, and it gives up link changes not
        // yet applied. That is why both callers skip this while GetGravando() is true.
        d->Close();
        d->ParamByName("NUMLANCTO")->SetAsInteger(lancto.IsNull() ? 0 : TabelaPrincipal.FieldByName("NUMLANCTO")->AsInteger());
        d->Open();
    }
}

// Gives a new cheque its defaults and forgets what was remembered of the row shown before.
void TDMCheques::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastroQUARV::TabelaPrincipalNewRecord(DataSet);
    const rtl::TDateTime hoje = DiaLojaPadrao(FBancoDados);
    // Raised so that the defaults start no lookup, question or window. As a counter it can be
    // raised again inside calls made meanwhile and still come back to its former value.
    ++FInterno;
    for (const char* n : {"DATAEMISSAO", "DATAENTRADA", "DATAVENCTO"}) DataSet.FieldByName(n)->SetAsDateTime(hoje);
    DataSet.FieldByName("TIPO")->SetAsString("R");
    DataSet.FieldByName("EMITENTE")->Clear();
    for (const char* n : {"VALOR", "JUROS", "DESCONTO"}) DataSet.FieldByName(n)->SetAsCurrency(rtl::Currency());
    // VALORTOTAL is read-only, hence AtribuirCalculado in place of a plain assignment.
    AtribuirCalculado(*DataSet.FieldByName("VALORTOTAL"), rtl::Currency());
    DataSet.FieldByName("SITUACAO")->SetAsInteger(0);
    --FInterno;
    // The previous row's names must not pass for accepted ones: the name handlers compare with
    // these copies and put them back after a failed search.
    FNomeBanco.clear();
    FNomeCliente.clear();
    FNumeroConta.clear();
    FNomeEmitente.clear();
    DataSituacaoAnterior = 0;
    ExcluirHistorico = false;
    // -1 is no situation code, so it stands for having none before.
    SituacaoAnterior = -1;
    if (!GetGravando()) reabrirDetalhes();
}

// A mark left by an earlier edit that was given up must not delete history when this one is saved.
void TDMCheques::TabelaPrincipalBeforeEdit(db::TDataSet& DataSet) {
    TDMCadastroQUARV::TabelaPrincipalBeforeEdit(DataSet);
    ExcluirHistorico = false;
}

// Takes the names and the situation of the row just reached as the baseline that later changes are
// compared with.
void TDMCheques::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastroQUARV::TabelaPrincipalAfterScroll(DataSet);
    FNomeBanco = DataSet.FieldByName("NOMEBANCO")->AsString();
    FNomeCliente = DataSet.FieldByName("NOME_CLIENTE")->AsString();
    FNumeroConta = DataSet.FieldByName("NUMCONTA")->AsString();
    FNomeEmitente = DataSet.FieldByName("NOMEEMITENTE")->AsString();
    // Null becomes -1 and not 0, since 0 is a valid situation and choosing it would otherwise look
    // like no change.
    SituacaoAnterior = DataSet.FieldByName("SITUACAO")->IsNull() ? -1 : DataSet.FieldByName("SITUACAO")->AsInteger();
    DataSituacaoAnterior =
        DataSet.FieldByName("DATA_SITUACAO")->IsNull() ? 0 : DataSet.FieldByName("DATA_SITUACAO")->AsDateTime();
    if (!GetGravando()) reabrirDetalhes();
}

void TDMCheques::recalcularTotal() {
    db::TIBDataSet& t = TabelaPrincipal;
    // The amounts can have four decimals and the total is rounded half up to two: 100.00 + 2.505 -
    // 1.00 = 101.505, which gives 101.51.
    const rtl::Currency total =
        t.FieldByName("VALOR")->AsCurrency() + t.FieldByName("JUROS")->AsCurrency() - t.FieldByName("DESCONTO")->AsCurrency();
    AtribuirCalculado(*t.FieldByName("VALORTOTAL"), rtl::RoundCurrHalfUp(total, 2), FInterno);
}

// ---- The issuer ----

void TDMCheques::validarEmitente(db::TField& Campo) {
    if (FInterno) return;
    const std::string texto = rtl::Trim(Campo.AsString());
    // Blank passes, so the issuer can be removed from a cheque.
    if (!texto.empty() && !CPFCNPJValido(texto)) throw rtl::Exception("CPF/CNPJ inválido!");
}

// Looks for the issuer by the cheque's bank, branch and account, and tells whether there is one.
// With PreencherEmitente it sets EMITENTE, which runs emitenteAlterado. That method calls back
// with false, to ask without writing, so the two do not call each other endlessly.
bool TDMCheques::CarregarEmitente(bool PreencherEmitente) {
    db::TIBDataSet& t = TabelaPrincipal;
    std::string cpf;
    bool achou = false;
    ConsultarLinhas(
        "select CPFCNPJ from CONTASEMIT where NUMBANCO = :NUMBANCO and AGENCIA = :AGENCIA and CONTA = :CONTAEMIT",
        [&](db::TIBSQL& q) {
            q.ParamByName("NUMBANCO")->SetAsString(semBrancos(*t.FieldByName("NUMBANCO")));
            q.ParamByName("AGENCIA")->SetAsString(semBrancos(*t.FieldByName("AGENCIA")));
            q.ParamByName("CONTAEMIT")->SetAsString(semBrancos(*t.FieldByName("CONTAEMIT")));
        },
        [&](db::TIBSQL& q) {
            // The first row wins when the same account is registered for more than one document.
            if (!achou) cpf = q.Fields(0)->AsString();
            achou = true;
        },
        FBancoDados);
    if (achou && PreencherEmitente) t.FieldByName("EMITENTE")->SetAsString(cpf);
    return achou;
}

// Follows a change of document: finds the issuer's name, offers the registration window when there
// is none, offers to register the account, and last warns of returned cheques. An early return on
// the way skips the steps after it.
void TDMCheques::emitenteAlterado() {
    db::TIBDataSet& t = TabelaPrincipal;
    const std::string cpf = t.FieldByName("EMITENTE")->AsString();
    std::string nome;
    bool achou = false;
    ConsultarLinhas(
        "select NOMERAZAO from EMITENTES where CPFCNPJ = :CPFCNPJ",
        [&](db::TIBSQL& q) { q.ParamByName("CPFCNPJ")->SetAsString(cpf); },
        [&](db::TIBSQL& q) {
            achou = true;
            nome = q.Fields(0)->AsString();
        },
        FBancoDados);
    if (!achou) {
        // The old name is dropped before anything else, so that it cannot stay beside a document
        // it does not belong to.
        FNomeEmitente.clear();
        AtribuirCalculado(*t.FieldByName("NOMEEMITENTE"), rtl::Variant(), FInterno);
        // An emptied document ends here, with the name cleared too.
        if (rtl::Trim(cpf).empty()) return;
        // A new issuer with the cheque's account, for the user to name. The
        // window closed without saving leaves the cheque without issuer.
        if (!ClasseFormDoMenu("EmitentesdeCheques1")) return;
        auto dm = std::unique_ptr<TDMEmitentes>(ui::New<TDMEmitentes>(nullptr, FBancoDados));
        dm->Novo();
        dm->TabelaPrincipal.FieldByName("CPFCNPJ")->SetAsString(cpf);
        // Without a bank there is no account to suggest, and the new issuer opens with no detail
        // row.
        if (!semBrancos(*t.FieldByName("NUMBANCO")).empty()) {
            db::TIBDataSet& d = dm->TabelaDetalhe;
            d.Append();
            d.FieldByName("CPFCNPJ")->SetAsString(cpf);
            d.FieldByName("NUMBANCO")->SetAsString(semBrancos(*t.FieldByName("NUMBANCO")));
            d.FieldByName("AGENCIA")->SetAsString(semBrancos(*t.FieldByName("AGENCIA")));
            d.FieldByName("CONTA")->SetAsString(semBrancos(*t.FieldByName("CONTAEMIT")));
            d.Post();
        }
        AbrirCadastroModal("EmitentesdeCheques1", *dm);
        dm.reset();
        // The database is asked again, as the window gives no answer used here: a row for this
        // document is what shows that the issuer was saved, and it brings the name the user gave.
        ConsultarLinhas(
            "select NOMERAZAO from EMITENTES where CPFCNPJ = :CPFCNPJ",
            [&](db::TIBSQL& q) { q.ParamByName("CPFCNPJ")->SetAsString(cpf); },
            [&](db::TIBSQL& q) {
                achou = true;
                nome = q.Fields(0)->AsString();
            },
            FBancoDados);
        if (!achou) {
            // Not saved: the cheque stays without issuer (the window does
            // not come back).
            ++FInterno;
            t.FieldByName("EMITENTE")->Clear();
            --FInterno;
            return;
        }
    }
    // Set before the field, so the field's own handler finds the same name and starts no search.
    FNomeEmitente = nome;
    AtribuirCalculado(*t.FieldByName("NOMEEMITENTE"), nome, FInterno);
    // The tests run from left to right: with no bank, or with an account already registered, the
    // user is not asked. An issuer just saved with its suggested account therefore passes without
    // a question.
    if (!semBrancos(*t.FieldByName("NUMBANCO")).empty() && !CarregarEmitente(false) &&
        Confirmar("Banco/Agência/Conta do Emitente não estão cadastrados. Deseja lançá-los automaticamente agora?")) {
        // A failed insert is shown and goes no further: the cheque keeps its issuer and the check
        // for returned cheques still runs.
        try {
            NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
                q.SQL().SetText(
                    "insert into CONTASEMIT (CPFCNPJ, NUMBANCO, AGENCIA, CONTA) values (:CPFCNPJ, :NUMBANCO, :AGENCIA, "
                    ":CONTA)");
                q.ParamByName("CPFCNPJ")->SetAsString(cpf);
                // Padded to 3, 4 and 10 characters, the widths of NUMBANCO, AGENCIA and CONTAEMIT
                // in the cheque. A branch "12" is sent as "12" and two blanks.
                q.ParamByName("NUMBANCO")->SetAsString(rtl::PadRight(semBrancos(*t.FieldByName("NUMBANCO")), 3));
                q.ParamByName("AGENCIA")->SetAsString(rtl::PadRight(semBrancos(*t.FieldByName("AGENCIA")), 4));
                q.ParamByName("CONTA")->SetAsString(rtl::PadRight(semBrancos(*t.FieldByName("CONTAEMIT")), 10));
                q.ExecQuery();
            });
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
        }
    }
    VerificarDevolvidos();
}

// Passes the cheque's own number so that it is not counted among the issuer's returned ones; 0 is
// passed while it has no number.
void TDMCheques::VerificarDevolvidos() {
    db::TIBDataSet& t = TabelaPrincipal;
    ListarChequesDevolvidos(t.FieldByName("EMITENTE")->AsString(),
                            t.FieldByName("NUMLANCTO")->IsNull() ? 0 : t.FieldByName("NUMLANCTO")->AsInteger(),
                            FBancoDados);
}

// Counts the returned cheques of a document, tells the user how many there are and their total,
// and opens the list if the user agrees. A blank document or a count of zero ends it without a
// message.
void ListarChequesDevolvidos(const std::string& Documento, int NumLancto, db::TIBDatabase* BancoDados) {
    // Issuers are kept by their formatted document; a client's may be digits only.
    const std::string CPFCNPJ = FormatarCPFCNPJ(Documento);
    if (CPFCNPJ.empty()) return;
    int quant = 0;
    rtl::Currency total;
    // A count without grouping gives one row even when nothing matches. Returned cheques of 100 +
    // 5 - 0 and 50 + 0 - 10 give a count of 2 and a total of 145. TOTAL is null for no cheques,
    // but the count of 0 returns before it is used.
    ConsultarLinhas(
        "select count(*) QUANT\n, cast(sum(CH.VALOR + CH.JUROS - CH.DESCONTO) as DM_MOEDA) as TOTAL\n"
        "from CHEQUES CH\nwhere CH.EMITENTE = :EMITENTE\nand CH.NUMLANCTO <> :NUMLANCTO\nand CH.SITUACAO = 2",
        [&](db::TIBSQL& q) {
            q.ParamByName("EMITENTE")->SetAsString(CPFCNPJ);
            q.ParamByName("NUMLANCTO")->SetAsInteger(NumLancto);
        },
        [&](db::TIBSQL& q) {
            quant = q.FieldByName("QUANT")->AsInteger();
            total = q.FieldByName("TOTAL")->AsCurrency();
        },
        BancoDados);
    if (quant <= 0) return;
    if (ui::MessageDlg(rtl::Format("Há %d cheque(s) devolvido(s) para este CPF/CNPJ, no valor total de R$ %.2f. "
                                   "Deseja listá-los?",
                                   {quant, total.ToDouble()}),
                       ui::mtConfirmation, ui::mbYesNo) != ui::mrYes)
        return;
    MostrarChequesDevolvidos(CPFCNPJ, BancoDados);
}

// ---- Bank, client, account ----

void TDMCheques::validarBanco(db::TField& Campo) {
    // The module's own writes pass without a lookup or a window.
    if (FInterno) return;
    const std::string numero = semBrancos(Campo);
    // An emptied number also clears the name, both the remembered one and the one shown.
    if (numero.empty()) {
        FNomeBanco.clear();
        AtribuirCalculado(*TabelaPrincipal.FieldByName("NOMEBANCO"), rtl::Variant(), FInterno);
        return;
    }
    // Used before and after the registration window. It also leaves FDMBancos on the bank found,
    // whose name is read below.
    auto achar = [&] { return FDMBancos->Localizar("NUMBANCO", numero) && ModuloTemRegistro(FDMBancos); };
    if (!achar()) {
        if (Confirmar(rtl::Format("Banco %s não está cadastrado! Deseja cadastrá-lo agora?", {numero}))) {
            auto dm = std::unique_ptr<TDMBancos>(ui::New<TDMBancos>(nullptr, FBancoDados));
            dm->NovoComNumero(numero);
            AbrirCadastroModal("Bancos1", *dm);
        }
        // Searched again whether the user declined, closed the window or saved. If the bank is
        // still not there the exception refuses the number, so an unknown bank does not enter the
        // cheque.
        if (!achar())
            throw rtl::Exception(rtl::Format("%s '%s' não cadastrado", {Campo.DisplayLabel(), numero}));
    }
    // Remembered first, so the change of NOMEBANCO that follows is taken as no change.
    FNomeBanco = FDMBancos->TabelaPrincipal.FieldByName("NOME")->AsString();
    AtribuirCalculado(*TabelaPrincipal.FieldByName("NOMEBANCO"), FNomeBanco, FInterno);
}

// Shows the client's name for the code typed. The name is emptied first, so a null code, or one
// with no row in CLIENTES, leaves NOME_CLIENTE blank.
void TDMCheques::validarCliente(db::TField& Campo) {
    if (FInterno) return;
    FNomeCliente.clear();
    if (!Campo.IsNull())
        ConsultarLinhas(
            "select PESSOAS.CODIGO, PESSOAS.NOME_RAZAOSOCIAL, PESSOAS.APELIDO_FANTASIA from CLIENTES inner join "
            "PESSOAS on (CLIENTES.CODIGO = PESSOAS.CODIGO) where PESSOAS.CODIGO = :CLIENTE",
            [&](db::TIBSQL& q) { q.ParamByName("CLIENTE")->SetAsInteger(Campo.AsInteger()); },
            [&](db::TIBSQL& q) { FNomeCliente = q.FieldByName("NOME_RAZAOSOCIAL")->AsString(); }, FBancoDados);
    AtribuirCalculado(*TabelaPrincipal.FieldByName("NOME_CLIENTE"), FNomeCliente, FInterno);
}

// Turns a typed name into a client code. The code is what the cheque saves; the name follows from
// it.
void TDMCheques::validarNomeCliente(db::TField& Campo) {
    if (FInterno || Campo.AsString() == FNomeCliente) return;
    const std::string digitado = Campo.AsString();
    // The old name goes back before the search, so a failed search leaves code and name still
    // agreeing. A blank text stops after this, so erasing the name does not remove the client;
    // that is done by clearing the code.
    AtribuirCalculado(Campo, FNomeCliente, FInterno);
    if (rtl::Trim(digitado).empty()) return;
    auto dm = std::unique_ptr<TDMClientes>(ui::New<TDMClientes>(nullptr, FBancoDados, true));
    if (!dm->Localizar("NOME_RAZAOSOCIAL", digitado, 2, true) || !ModuloTemRegistro(dm.get()))
        throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {Campo.DisplayLabel(), digitado}));
    // Setting the code runs validarCliente, which writes the full name found in place of the part
    // typed.
    TabelaPrincipal.FieldByName("CLIENTE")->SetAsInteger(dm->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

// Checks the account code and shows its number. An unknown code is refused by exception; a null
// one is accepted and clears the number.
void TDMCheques::validarConta(db::TField& Campo) {
    if (FInterno) return;
    FNumeroConta.clear();
    if (!Campo.IsNull()) {
        if (!FDMContas->Localizar("CODIGO", std::to_string(Campo.AsInteger())) || !ModuloTemRegistro(FDMContas))
            throw rtl::Exception(rtl::Format("%s '%s' não cadastrado", {Campo.DisplayLabel(), Campo.AsString()}));
        FNumeroConta = FDMContas->TabelaPrincipal.FieldByName("NUMERO")->AsString();
    }
    AtribuirCalculado(*TabelaPrincipal.FieldByName("NUMCONTA"), FNumeroConta, FInterno);
}

// The same path as validarNomeCliente, from an account number to its code, with one difference: a
// number not found raises no error, and the field just shows the former number again.
void TDMCheques::validarNumeroConta(db::TField& Campo) {
    if (FInterno || Campo.AsString() == FNumeroConta) return;
    const std::string digitado = Campo.AsString();
    AtribuirCalculado(Campo, FNumeroConta, FInterno);
    if (rtl::Trim(digitado).empty()) return;
    if (FDMContas->Localizar("NUMERO", digitado, 2, true) && ModuloTemRegistro(FDMContas))
        TabelaPrincipal.FieldByName("CONTA")->SetAsInteger(FDMContas->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

// ---- Situation ----

void TDMCheques::validarDataSituacao(db::TField& Campo) {
    // A cheque being inserted has no stored history to go back over, and an empty date is dealt
    // with in AntesGravar.
    if (FInterno || TabelaPrincipal.State() == TDataSetState::dsInsert || Campo.IsNull()) return;
    // Zero stands for no earlier date, so the first date given to a cheque is taken without a
    // question.
    if (DataSituacaoAnterior != 0 && Campo.AsDateTime() < DataSituacaoAnterior) {
        if (!Confirmar("Data da situação informada é inferior à data da situação anterior.\r\n"
                       "Histórico de situação futuro para este lançamento será excluído assim que for gravado.\r\n"
                       "Essa operação é IRREVERSÍVEL!\r\n\r\nDeseja continuar?"))
            throw rtl::Exception("Operação cancelada pelo usuário");
        // This only marks the deletion. The rows go in AntesConfirmar, so giving up the edit
        // leaves the history whole.
        ExcluirHistorico = true;
    }
}

// Deletes the history that the user agreed to lose in validarDataSituacao. If the date went from
// 20 May back to 10 May, entries dated after 10 May go, while those of 10 May itself stay.
void TDMCheques::AntesConfirmar() {
    TDMCadastroQUARV::AntesConfirmar();
    if (!ExcluirHistorico) return;
    db::TIBDataSet& t = TabelaPrincipal;
    const int lancto = t.FieldByName("NUMLANCTO")->AsInteger();
    try {
        db::TIBSQL q;
        q.SetDatabase(FBancoDados);
        // Uses TRLocal, the transaction of the link datasets, so the deletion is kept or undone
        // together with the changes made there.
        q.SetTransaction(&TRLocal);
        q.SQL().SetText("delete from CHEQUES_SITUACAO where NUMLANCTO = :NUMLANCTO and DATA > :DATA_SITUACAO");
        q.ParamByName("NUMLANCTO")->SetAsInteger(lancto);
        q.ParamByName("DATA_SITUACAO")->SetAsDate(t.FieldByName("DATA_SITUACAO")->AsDateTime());
        q.ExecQuery();
    } catch (const std::exception& e) {
        // A failure is logged and not raised, so the cheque is still saved, with its later history
        // in place.
        quarv::GravarLog(rtl::Format("[E] %s [%d]: %s", {std::string("ValidarDataSituacaoAnterior"), lancto,
                                                  std::string(e.what())}));
    }
    // Cleared after success and failure alike, so the next save does not repeat the deletion.
    ExcluirHistorico = false;
}

// Tells whether the cheque may be saved as far as its links go. Received cheques pass, and for an
// issued one a single payment or entry is enough.
bool TDMCheques::verificarAssociacao() {
    db::TIBDataSet& t = TabelaPrincipal;
    if (t.FieldByName("TIPO")->AsString() != "E") return true;
    if (dstPagamentos.Active() && !dstPagamentos.IsEmpty()) return true;
    if (dstFichaPessoa.Active() && !dstFichaPessoa.IsEmpty()) return true;
    TParametros p(FBancoDados);
    const int v = static_cast<int>(p.GetValidarChequeNaoAssociado());
    // Both 0 and 1 show the message, but 0 refuses the save and 1 lets it go on. With any other
    // value an unlinked cheque passes in silence.
    if (v == 0 || v == 1) {
        ui::MessageDlg("Cheque não foi associado", ui::mtError, ui::mbOK);
        return v == 1;
    }
    return true;
}

// Last checks before the record is written. Setting Cancelar stops the save and leaves the user in
// the edit; a cancel from the base class is respected before any message is shown here.
void TDMCheques::AntesGravar(bool& Cancelar) {
    TDMCadastroQUARV::AntesGravar(Cancelar);
    if (Cancelar) return;
    db::TIBDataSet& t = TabelaPrincipal;
    if (ValidarAssociacao && !verificarAssociacao()) {
        Cancelar = true;
        return;
    }
    const bool novo = t.State() == TDataSetState::dsInsert;
    const int situacao = t.FieldByName("SITUACAO")->AsInteger();
    // A change of situation needs a date. Going from 0 to 2 without one is refused, and so is a
    // new cheque entered directly as settled; a new cheque left at 0 needs none.
    if ((!novo || situacao != 0) && situacao != SituacaoAnterior && t.FieldByName("DATA_SITUACAO")->IsNull()) {
        db::TField& data = *t.FieldByName("DATA_SITUACAO");
        // The field is focused before the message, so the user is already on it when the message
        // closes.
        FCampoFocado = "DATA_SITUACAO";
        FocarCampoNaTela(data);
        ui::MessageDlg(rtl::Format("Valor do campo '%s' não pode ser vazio", {data.DisplayLabel()}), ui::mtError,
                       ui::mbOK);
        Cancelar = true;
    }
}

// ---- The reader ----

void TDMCheques::ProcessarCMC7(const std::string& Linha) {
    // An empty reading is ignored and starts no new cheque.
    if (rtl::Trim(Linha).empty()) return;
    const dev::TDadosCMC7 d = dev::DecodificarCMC7(Linha);
    // An edit in progress is kept and takes the values read; otherwise a new cheque begins. The
    // line is decoded first, so an exception there would leave no half-started record.
    if (!EmEdicao()) Novo();
    db::TIBDataSet& t = TabelaPrincipal;
    // Goes through validarBanco, so an unknown bank may open the registration window or end the
    // reading with an exception. Bank, branch and account must be set before CarregarEmitente,
    // which searches by them.
    t.FieldByName("NUMBANCO")->SetAsString(d.Banco);
    t.FieldByName("AGENCIA")->SetAsString(d.Agencia);
    t.FieldByName("CONTAEMIT")->SetAsString(d.Conta);
    // A cheque number that is not numeric becomes 0.
    t.FieldByName("NUMCHEQUE")->SetAsInteger(rtl::StrToIntDef(d.NumeroCheque, 0));
    // When the account is known its issuer is filled in, with the checks of emitenteAlterado, and
    // the amount is what is left to type. Otherwise the user goes to the issuer.
    focar(CarregarEmitente(true) ? "VALOR" : "EMITENTE");
}

// ---- Interest ----

void TDMCheques::CalcularJurosCheque() {
    db::TIBDataSet& t = TabelaPrincipal;
    // The rates belong to the client's class, so there is nothing to calculate with until a client
    // is given.
    if (t.FieldByName("CLIENTE")->IsNull()) throw rtl::Exception("Informe o cliente");
    // These zeros remain when the client has no class, as the inner join then returns no row.
    double taxa = 0, taxaMulta = 0;
    int carencia = 0;
    ConsultarLinhas(
        "select TAXAJUROS\n, MULTA_ATRASO\n, CARENCIA\nfrom CLIENTES CL\n"
        "inner join CLASSESCLI CC on (CL.CLASSE = CC.CODIGO)\nwhere CL.CODIGO = :CLIENTE",
        [&](db::TIBSQL& q) { q.ParamByName("CLIENTE")->SetAsInteger(t.FieldByName("CLIENTE")->AsInteger()); },
        [&](db::TIBSQL& q) {
            taxa = q.FieldByName("TAXAJUROS")->AsFloat();
            taxaMulta = q.FieldByName("MULTA_ATRASO")->AsFloat();
            carencia = q.FieldByName("CARENCIA")->AsInteger();
        },
        FBancoDados);
    // Interest runs up to the server's date, not that of the workstation. For a settled cheque (1)
    // with a date it stops at the day of settlement, so calculating again later does not make it
    // grow.
    rtl::TDateTime referencia = DataHoraServidor(FBancoDados);
    if (t.FieldByName("SITUACAO")->AsInteger() == 1 && !t.FieldByName("DATA_SITUACAO")->IsNull())
        referencia = t.FieldByName("DATA_SITUACAO")->AsDateTime();
    const rtl::Currency valor = t.FieldByName("VALOR")->AsCurrency();
    // A percentage of the cheque's amount: 200.00 at 2 gives 4.00.
    const rtl::Currency valorMulta = rtl::RoundCurrHalfUp(valor * (taxaMulta / 100), 2);
    const rtl::Currency juros =
        CalcularJuros(carencia, valor, referencia, t.FieldByName("DATAVENCTO")->AsDateTime(), 0, taxa);
    // Editing starts after the client check and the queries, so an exception in them leaves the
    // record as it was.
    if (!EmEdicao()) Alterar();
    // Replaces JUROS instead of adding to it, so a second calculation does not pile up. A fine of
    // 4.00 and interest of 1.30 give 5.30, and the change brings the total up to date.
    t.FieldByName("JUROS")->SetAsCurrency(valorMulta + juros);
}

// ---- Links ----

bool TDMCheques::podeAssociar() {
    // Outside an edit the answer is a silent false. A received cheque or a disabled parameter
    // raises an exception instead, so the user learns why nothing was linked.
    if (!EmEdicao()) return false;
    if (TabelaPrincipal.FieldByName("TIPO")->AsString() != "E")
        throw rtl::Exception("Função inválida para cheques recebidos");
    TParametros p(FBancoDados);
    if (!p.GetPermitirAssociacaoChequePagamento())
        throw rtl::Exception("Associação desativada pelo administrador do sistema");
    return true;
}

// Lets the user pick a payment and adds it to the list in memory. Closing the search without a
// choice changes nothing.
void TDMCheques::AssociarPagamento() {
    if (!podeAssociar()) return;
    auto dm = std::unique_ptr<TDMPagamentosCheque>(ui::New<TDMPagamentosCheque>(nullptr, FBancoDados, true));
    if (!dm->Pesquisar() || !ModuloTemRegistro(dm.get())) return;
    db::TIBDataSet& s = dm->TabelaPrincipal;
    db::TIBDataSet& p = dstPagamentos;
    const rtl::Variant cheque = TabelaPrincipal.FieldByName("NUMLANCTO")->AsVariant();
    const int id = s.FieldByName("ID")->AsInteger(), numpag = s.FieldByName("NUMPAG")->AsInteger();
    // A payment is a duplicate when both numbers match: payments 1 and 2 of title 10 can both be
    // listed, payment 1 twice cannot. Just the list of this cheque is checked.
    for (p.First(); !p.Eof(); p.Next())
        if (p.FieldByName("PAGAR_ID")->AsInteger() == id && p.FieldByName("PAGAMENTO_NUMPAG")->AsInteger() == numpag)
            throw rtl::Exception("Pagamento já está listado");
    p.Append();
    p.FieldByName("CHEQUE_NUMLANCTO")->SetAsVariant(cheque);
    p.FieldByName("PAGAR_ID")->SetAsInteger(id);
    p.FieldByName("PAGAMENTO_NUMPAG")->SetAsInteger(numpag);
    // Copied from the search so that the list shows the whole row at once, without being read
    // again from the database. These columns are not part of the link that is saved.
    for (const char* n : {"NUMERO_DOCUMENTO", "DATAEMISSAO", "NOME_CREDOR", "HISTORICO", "DATAVENCTO", "DATAPAGTO",
                          "VALORPAGO"})
        p.FieldByName(n)->SetAsVariant(s.FieldByName(n)->AsVariant());
    // A creditor without a supplier code stays null here; copying it as an integer would show a
    // code 0.
    if (s.FieldByName("FORNECEDOR")->AsInteger() > 0)
        p.FieldByName("FORNECEDOR")->SetAsInteger(s.FieldByName("FORNECEDOR")->AsInteger());
    p.Post();
}

// Works like AssociarPagamento for a person-account entry, which is told apart by its number
// alone.
void TDMCheques::AssociarFichaPessoa() {
    if (!podeAssociar()) return;
    auto dm = std::unique_ptr<TDMFichaPessoa>(ui::New<TDMFichaPessoa>(nullptr, FBancoDados, true));
    if (!dm->Pesquisar() || !ModuloTemRegistro(dm.get())) return;
    db::TIBDataSet& s = dm->TabelaPrincipal;
    db::TIBDataSet& f = dstFichaPessoa;
    const int lancto = s.FieldByName("NUMLANCTO")->AsInteger();
    for (f.First(); !f.Eof(); f.Next())
        if (f.FieldByName("NUMLANCTO")->AsInteger() == lancto) throw rtl::Exception("Lançamento já está listado");
    f.Append();
    // NUMLANCTO means two things here: in this list it is the entry's own number, while the
    // cheque's number goes into CHEQUE_NUMLANCTO.
    f.FieldByName("CHEQUE_NUMLANCTO")->SetAsVariant(TabelaPrincipal.FieldByName("NUMLANCTO")->AsVariant());
    for (const char* n : {"NUMLANCTO", "NUMDOC", "DATA", "TIPO", "PESSOA", "NOME_PESSOA", "HISTORICO", "VALOR"})
        f.FieldByName(n)->SetAsVariant(s.FieldByName(n)->AsVariant());
    f.Post();
}

namespace {

// Removes the current row of either list. The deletion waits in the cache, and the list's own
// DeleteSQL decides its effect: a payment loses its link row, an entry gets a null cheque. Outside
// an edit, or with an empty list, nothing happens; without permission an exception is raised.
void desassociar(TDMCadastro& dm, db::TIBDataSet& lista) {
    if (!dm.EmEdicao() || !lista.Active() || lista.IsEmpty()) return;
    TParametros p(dm.FBancoDados);
    if (!p.GetPermitirDesassociacaoChequePagamento())
        throw rtl::Exception("Desassociação desativada pelo administrador do sistema");
    lista.Delete();
}

}  // namespace

void TDMCheques::DesassociarPagamento() { desassociar(*this, dstPagamentos); }
void TDMCheques::DesassociarFichaPessoa() { desassociar(*this, dstFichaPessoa); }

// ---- Printing ----

void TDMCheques::ImprimirChequeAtual(int Folha) {
    db::TIBDataSet& t = TabelaPrincipal;
    // Received cheques are passed over without a message, as is an empty register.
    if (!ModuloTemRegistro(this) || t.FieldByName("TIPO")->AsString() != "E") return;
    const int conta = t.FieldByName("CONTA")->AsInteger();
    const int lancto = t.FieldByName("NUMLANCTO")->AsInteger();
    // The settings belong to the account the cheque is drawn on, so two cheques may print in
    // different ways.
    const TConfigImpressaoCheque c = LerConfigImpressaoCheque(conta, FBancoDados);
    TSelecaoCheques s;
    // First and last number are the same, which narrows the range to this one cheque.
    s.LancamentoInicial = s.LancamentoFinal = lancto;
    s.Folha = Folha;
    // Format 2 prints through the account's own layout; 0, 1 and 3 share the other routine, which
    // receives the format. Another value raises an exception before anything is printed.
    if (c.Formato == 2)
        ImprimirChequesLayout(s, false, c.Layout, FBancoDados);
    else if (c.Formato == 0 || c.Formato == 1 || c.Formato == 3)
        ImprimirCheques(s, false, 0, c.Formato, FBancoDados);
    else
        throw rtl::Exception("Tipo de impressão inválido");
}

// ---- Searches ----

void TDMCheques::PesquisarConta() {
    // Like the other searches, this works only during an edit and just sets the code field. The
    // field's event then fills in the name as if the code had been typed.
    if (!EmEdicao()) return;
    if (FDMContas->Pesquisar() && ModuloTemRegistro(FDMContas))
        TabelaPrincipal.FieldByName("CONTA")->SetAsInteger(FDMContas->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

void TDMCheques::PesquisarBanco() {
    if (!EmEdicao()) return;
    if (FDMBancos->Pesquisar() && ModuloTemRegistro(FDMBancos))
        TabelaPrincipal.FieldByName("NUMBANCO")->SetAsString(
            FDMBancos->TabelaPrincipal.FieldByName("NUMBANCO")->AsString());
}

void TDMCheques::PesquisarCliente() {
    if (!EmEdicao()) return;
    auto dm = std::unique_ptr<TDMClientes>(ui::New<TDMClientes>(nullptr, FBancoDados, true));
    if (dm->Pesquisar() && ModuloTemRegistro(dm.get()))
        TabelaPrincipal.FieldByName("CLIENTE")->SetAsInteger(dm->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

// Setting the document runs emitenteAlterado in full, so choosing an issuer here may also offer to
// register the account and warn of returned cheques.
void TDMCheques::PesquisarEmitente() {
    if (!EmEdicao()) return;
    auto dm = std::unique_ptr<TDMEmitentes>(ui::New<TDMEmitentes>(nullptr, FBancoDados, true));
    if (dm->Pesquisar() && ModuloTemRegistro(dm.get()))
        TabelaPrincipal.FieldByName("EMITENTE")->SetAsString(dm->TabelaPrincipal.FieldByName("CPFCNPJ")->AsString());
}

}  // namespace quarv
