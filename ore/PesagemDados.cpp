/*
 * Keeps the register of weighed lots: its fields and SQL, its numbering, and the rule that a
 * person's name in a lot is the register's name for the code. The constructor defines the fields
 * and their handlers, and DataModuleCreate then makes the two lookups that those handlers call.
 * Code and name fields drive each other through their events, and nomeCooperado_,
 * nomeDestinatario_ and ajustando_ keep that from going round in circles. New records and edits
 * have to reset the remembered names before the user types, as TabelaPrincipalNewRecord and
 * ConferirAlteracao do.
 */
#include "ore/PesagemDados.h"

#include <cmath>

#include "common/Funcoes.h"
#include "framework/CadastrosBasicos.h"
#include "ore/ConsultasQuarv.h"
#include "ore/LacreDados.h"
#include "ore/Parametro.h"
#include "ore/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv::vovozez {

using db::TFieldType;
using db::TIBSQL;

// A name that is not empty decides the search and codigo is then ignored. Among several matches
// the first in name order is taken. When nothing matches, achado and nomeAchado keep what the
// caller put in them.
bool LocalizarPessoa(db::TIBDatabase& bd, const char* tabela, int codigo, const std::string& nome, int& achado,
            std::string& nomeAchado) {
    auto tr = CriarTransacaoQuarv(bd);
    db::TTransactionGuard guarda(*tr);
    TIBSQL q(&bd, tr.get());
    // Only clients get the joins to address and city and the test on X.SITUACAO; other tables need
    // just an active person.
    const bool cliente = std::string(tabela) == "CLIENTES";
    q.SQL().SetText(std::string("select first 1 PE.CODIGO, PE.NOME_RAZAOSOCIAL from ") + tabela +
                    " X inner join PESSOAS PE on (PE.CODIGO = X.CODIGO)" +
                    (cliente ? " inner join ENDERECOS EN on (EN.ID = PE.ENDERECO) inner join CIDADES CI on "
                               "(CI.CODIGO = EN.CIDADE) where X.SITUACAO <> 'N' and "
                             : " where ") +
                    "PE.SITUACAO = 0 and " +
                    (nome.empty() ? "PE.CODIGO = :CODIGO" : "PE.NOME_RAZAOSOCIAL containing :NOME") +
                    " order by PE.NOME_RAZAOSOCIAL");
    if (nome.empty()) q.ParamByName("CODIGO")->SetAsInteger(codigo);
    // (The text as typed, in any case: a "%" or "_" in it is a letter of
    // the name, not a pattern.)
    else q.ParamByName("NOME")->SetAsString(rtl::Trim(nome));
    q.ExecQuery();
    const bool r = !q.Eof();
    if (r) {
        achado = q.Fields(0)->AsInteger();
        nomeAchado = rtl::Trim(q.Fields(1)->AsString());
    }
    q.Close();
    guarda.Commit();
    return r;
}

TDMPesagem::TDMPesagem(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMLacre(AOwner, BancoDados, ModoInterno, "ENTRADA_LACRE", "ENTRADA_ID", "Entrada #") {
    SetName("DMPesagem");
    // Held in a function so that a caller can answer in place of the dialog.
    ConfirmarData = [](const std::string& p) { return Confirmar(p, true); };
    // Adds one column of ENTRADA under the alias EN and returns the field, so that a tag, an edit
    // format or a handler can be chained to it.
    auto campo = [this](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, const char* formato,
                        bool obrigatorio) {
        db::TField* f = AdicionarCampoOrigem(TabelaPrincipal, nome, tipo, tamanho, rotulo, std::string("EN.") + nome, 0,
                                             obrigatorio);
        f->DisplayFormat = formato;
        return f;
    };
    campo("ID", TFieldType::ftInteger, 0, "ID", "00000", false)->Tag = 1;
    campo("NUMERO_LOTE", TFieldType::ftInteger, 0, "Lote", "00000", true);
    // Changes the displayed text alone; the field keeps the number, and comparisons with slPesado
    // go on working.
    campo("SITUACAO", TFieldType::ftInteger, 0, "Situação", "", false)->OnGetText =
        [](db::TField& f, std::string& texto, bool) { texto = f.IsNull() ? std::string() : TextoSituacao(f.AsInteger()); };
    db::TField* data = campo("DATA", TFieldType::ftDate, 0, "Data", "", true);
    db::TField* cooperado = campo("COOPERADO", TFieldType::ftInteger, 0, "Cooperado", "00000", true);
    db::TField* nomeCooperado = campo("NOME_COOPERADO", TFieldType::ftString, 120, "Nome do Cooperado", "", false);
    campo("PRODUTO", TFieldType::ftString, 16, "Produto", "", true);
    campo("PESO_UMIDO", TFieldType::ftFloat, 0, "Peso Úmido", ",0.####", true)->EditFormat = "0.####";
    db::TField* destinatario = campo("DESTINATARIO", TFieldType::ftInteger, 0, "# Dest.", "00000", false);
    db::TField* nomeDestinatario = campo("NOME_DESTINATARIO", TFieldType::ftString, 120, "Destinatário", "", false);
    const std::vector<std::string> colunas = {"ID",      "NUMERO_LOTE", "SITUACAO",     "DATA",
                                              "COOPERADO", "NOME_COOPERADO", "PRODUTO", "PESO_UMIDO",
                                              "DESTINATARIO", "NOME_DESTINATARIO"};
    // This select goes by ID alone, without the SITUACAO = 0 of GetSQLPrincipal, so a lot analysed
    // meanwhile can still be read again and its new situation seen.
    DefinirSQLAtualizacao(TabelaPrincipal, "ENTRADA", colunas, {"ID"},
                          "select " + JuntarColunas(colunas, "EN.") + " from ENTRADA EN where EN.ID = :ID");
    // Analysed meanwhile at another station: neither changed nor deleted here.
    TabelaPrincipal.ModifySQL().SetText(TabelaPrincipal.ModifySQL().Text() + " and SITUACAO = 0");
    TabelaPrincipal.DeleteSQL().SetText(TabelaPrincipal.DeleteSQL().Text() + " and SITUACAO = 0");
    TabelaPrincipal.GeneratorField.Generator = "GEN_ENTRADA_ID";
    TabelaPrincipal.GeneratorField.Field = "ID";
    TabelaPrincipal.GeneratorField.ApplyEvent = db::TIBGeneratorApplyEvent::gaeOnNewRecord;
    // The lot number drawn when a new lot is saved (automatic numbering).
    TabelaPrincipal.BeforePost = [this](db::TDataSet& ds) {
        // An edited lot keeps its number. Generator steps are not undone by a rollback, so two
        // stations cannot draw the same number, but a save that fails afterwards leaves a gap.
        if (ds.State() == db::TDataSetState::dsInsert && !NumeracaoManual())
            ds.FieldByName("NUMERO_LOTE")->SetAsInteger(static_cast<int>(GenID("GEN_LOTE_NUMERO", 1, FBancoDados)));
    };
    data->OnValidate = [this](db::TField& f) {
        if (f.IsNull()) return;
        // Both sides are cut to whole days, so a weighing from earlier today raises no question.
        const rtl::TDateTime hoje = std::floor(DataHoraServidor());
        if (std::floor(f.AsDateTime()) >= hoje) return;
        const std::string pergunta = "Data da pesagem informada é INFERIOR à data atual\r\nData da pesagem: " +
                                     TextoData(f.AsDateTime()) + "\r\nData atual: " + TextoData(hoje) +
                                     "\r\n\r\nConfirma?";
        // An unset ConfirmarData counts as a No. The exception refuses the new date and the field
        // keeps the old one.
        if (!(ConfirmarData && ConfirmarData(pergunta))) throw rtl::Exception(MsgOperacaoCancelada);
    };
    // A person by code: its register's name goes with it; by name: the
    // search on the names beginning so picks the person. The name always
    // stays the register's name of the code.
    struct TPessoa {
        db::TField *codigo, *nome;
        // Points to the member of the module that holds the name last taken from the register.
        std::string* lembrado;
        // A function, not a pointer, because the lookups are still null while the constructor
        // runs.
        std::function<TDMCadastro*()> consulta;
        const char* mensagem;
        std::string rotulo;
    };
    auto ligar = [this](TPessoa p) {
        // Checks a code against its lookup and brings the name along. Without a match it throws
        // before the remembered name changes, so the old pair stays whole.
        p.codigo->OnValidate = [this, p](db::TField& f) {
            if (f.IsNull() || f.AsInteger() == 0) {
                // An empty code clears the name just where the person is optional. The member's
                // code is required, so his name stays.
                if (p.nome->Required || p.codigo->Required) return;
                *p.lembrado = "";
                // The remembered name is emptied first, so the name's handlers find the blank text
                // equal to it and leave it alone.
                p.nome->Clear();
                return;
            }
            TDMCadastro* c = p.consulta();
            if (!c->Localizar("CODIGO", f.AsString()))
                throw rtl::Exception(rtl::Format(p.mensagem, {p.rotulo, f.AsString()}));
            *p.lembrado = rtl::Trim(c->TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL")->AsString());
            // The remembered name is already the new one here, so the name's OnValidate sees no
            // difference and starts no second search.
            p.nome->SetAsString(*p.lembrado);
        };
        p.nome->OnValidate = [this, p](db::TField& f) {
            const std::string typed = rtl::Trim(f.AsString());
            if (ajustando_ || typed.empty() || rtl::SameText(typed, *p.lembrado)) return;
            TDMCadastro* c = p.consulta();
            // Setting the code runs its OnValidate, which stores the register's name. When no
            // person is picked, the code stays and OnChange puts the old name back.
            if (c->Localizar("NOME_RAZAOSOCIAL", typed, 2, true) && !c->TabelaPrincipal.IsEmpty())
                p.codigo->SetAsInteger(c->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
        };
        // Replaces typed text by the remembered name. With "JOSE" typed and 501 chosen, the
        // remembered name is "JOSE DA MINA", and that is written over "JOSE". A name blanked by
        // hand comes back too; an optional person is removed through the code.
        p.nome->OnChange = [this, p](db::TField& f) {
            if (ajustando_ || rtl::SameText(rtl::Trim(f.AsString()), *p.lembrado)) return;
            ajustando_ = true;
            try {
                f.SetAsString(*p.lembrado);
            } catch (...) {
                // A flag left set would silence both name handlers from then on.
                ajustando_ = false;
                throw;
            }
            ajustando_ = false;
        };
    };
    ligar({cooperado, nomeCooperado, &nomeCooperado_, [this]() -> TDMCadastro* { return cooperados_; },
           "%s '%s' não encontrado", "Cooperado"});
    ligar({destinatario, nomeDestinatario, &nomeDestinatario_, [this]() -> TDMCadastro* { return clientes_; },
           "%s '%s' não cadastrado", "Destinatário"});
}

std::string TDMPesagem::GetSQLPrincipal() {
    return "select EN.ID, EN.NUMERO_LOTE, EN.SITUACAO, EN.DATA, EN.COOPERADO, EN.NOME_COOPERADO, EN.PRODUTO, "
           "EN.PESO_UMIDO, EN.DESTINATARIO, EN.NOME_DESTINATARIO\nfrom ENTRADA EN\nwhere EN.SITUACAO = 0";
}

void TDMPesagem::DataModuleCreate() {
    TDMLacre::DataModuleCreate();
    // The lookups of the business database: active members and clients.
    cooperados_ = ui::New<TDMCooperados>(this, nullptr, true);
    clientes_ = ui::New<TDMCliente>(this, nullptr, true);
}

bool TDMPesagem::NumeracaoManual() { return Parametros().NumeracaoLoteManual(); }

void TDMPesagem::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMLacre::TabelaPrincipalNewRecord(DataSet);
    // Otherwise the name handlers would put the previous lot's people into the new one.
    nomeCooperado_.clear();
    nomeDestinatario_.clear();
    DataSet.FieldByName("DATA")->SetAsDateTime(std::floor(DataHoraServidor()));
    DataSet.FieldByName("SITUACAO")->SetAsInteger(slPesado);
    DataSet.FieldByName("PESO_UMIDO")->SetAsFloat(0);
    // A preview: the number is drawn when the lot is saved.
    if (!NumeracaoManual())
        DataSet.FieldByName("NUMERO_LOTE")->SetAsInteger(static_cast<int>(GenID("GEN_LOTE_NUMERO", 0, FBancoDados)) + 1);
    DataSet.FieldByName("PRODUTO")->SetAsString(Parametros().Produto());
}

// Reads the row again before an edit begins, then takes its names as the remembered ones; with
// those of another lot, the first change to a name would bring back the wrong person.
void TDMPesagem::ConferirAlteracao() {
    Atualizar();
    if (TabelaPrincipal.FieldByName("SITUACAO")->AsInteger() != slPesado) throw rtl::Exception(MsgLoteAnalisado);
    nomeCooperado_ = rtl::Trim(TabelaPrincipal.FieldByName("NOME_COOPERADO")->AsString());
    nomeDestinatario_ = rtl::Trim(TabelaPrincipal.FieldByName("NOME_DESTINATARIO")->AsString());
}

bool TDMPesagem::Excluir() {
    // Without a current row the check is skipped and the base class deals with the call.
    if (TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty()) {
        Atualizar();
        if (TabelaPrincipal.FieldByName("SITUACAO")->AsInteger() != slPesado) {
            // Refuses with a message and false, where ConferirAlteracao throws.
            ui::MessageDlg(MsgLoteAnalisado, ui::mtError, ui::mbOK);
            return false;
        }
    }
    // Its seals go with it (a rule of the database).
    return TDMLacre::Excluir();
}

void TDMPesagem::PesquisarCooperado() {
    if (!EmEdicao()) return;
    const std::string codigo = PesquisarCodigo(*cooperados_);
    // Assigning the code runs its OnValidate, which fills in the name; an empty code leaves the
    // lot unchanged.
    if (!codigo.empty()) TabelaPrincipal.FieldByName("COOPERADO")->SetAsInteger(rtl::StrToInt(codigo));
}

void TDMPesagem::PesquisarDestinatario() {
    if (!EmEdicao()) return;
    const std::string codigo = PesquisarCodigo(*clientes_);
    if (!codigo.empty()) TabelaPrincipal.FieldByName("DESTINATARIO")->SetAsInteger(rtl::StrToInt(codigo));
}

}  // namespace quarv::vovozez
