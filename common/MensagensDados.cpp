/*
 * Sends and receives the messages that users leave each other in the MENSAGENS table. A row counts
 * as unread while DATAHORAREC is null; reading takes one such row for the current user and stamps
 * it. Each operation uses its own query and transaction and commits explicitly. The free functions
 * work through one shared object, created on first use and owned by the application.
 */
#include "common/MensagensDados.h"

#include "common/Usuario.h"
#include "common/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

namespace quarv {

using namespace db;

namespace {
TDMMensagens* instancia = nullptr;

// The inner join drops messages whose sender has no row in PESSOAS. ID settles the order of
// messages sent at the same moment.
const char* const SQLMensagens =
    "select MS.ID\n, MS.EMISSOR\n, PE.NOME_RAZAOSOCIAL as NOMEEMISSOR \n, MS.DESTINO\n, MS.DATAHORAEMISSAO\n"
    ", MS.DATAHORAREC\n, MS.MENSAGEM\nfrom MENSAGENS MS\ninner join PESSOAS PE on (PE.CODIGO = MS.EMISSOR)\n"
    "where (MS.DESTINO = :USUARIO)\nand (MS.DATAHORAREC is NULL)\n"
    // Oldest first.
    "order by MS.DATAHORAEMISSAO, MS.ID";
}  // namespace

TDMMensagens::TDMMensagens(ui::TComponent* owner, TIBDatabase* bd) : ui::TComponent(owner), bd_(bd) {
    SetName("DMMensagens");
}

TDMMensagens::~TDMMensagens() {
    // The application may destroy the shared object first; clearing the pointer makes DMMensagens
    // build a new one instead of returning a dead one. Other objects of this class leave it alone.
    if (instancia == this) instancia = nullptr;
}

// Looked up at each call, so an object built without a connection follows whatever GetBancoDados
// returns at that time.
TIBDatabase* TDMMensagens::Banco() const { return bd_ ? bd_ : GetBancoDados(); }

bool TDMMensagens::EnviarMensagem(int destino, const std::string& texto) {
    // Blank text throws to the caller, since this stands outside the try; a database error while
    // inserting is shown in a dialog and gives false. Trim serves only the test: the text is
    // stored as typed.
    if (rtl::Trim(texto).empty()) throw rtl::Exception("Mensagem vazia");
    TIBSQL q;
    TIBTransaction* tr = CriarTransacaoBD(q, Banco());
    try {
        // Declared inside the try, so the guard is gone before the error box waits for the user.
        db::TTransactionGuard guarda(*tr);
        q.SQL().SetText(
            "insert into MENSAGENS (ID, EMISSOR, DESTINO, DATAHORAEMISSAO, MENSAGEM)\n"
            "values (gen_id(GEN_MENSAGENS_ID, 1), :EMISSOR, :DESTINO, :DATAHORAEMISSAO, :MENSAGEM)");
        q.ParamByName("EMISSOR")->SetAsInteger(Usuario.Codigo);
        q.ParamByName("DESTINO")->SetAsInteger(destino);
        q.ParamByName("DATAHORAEMISSAO")->SetAsDateTime(AgoraLojaPadrao(Banco()));
        q.ParamByName("MENSAGEM")->SetAsString(texto);
        q.ExecQuery();
        guarda.Commit();
        return true;
    } catch (const rtl::Exception& e) {
        ui::MessageDlg("Erro no envio da mensagem!\r" + e.Message(), ui::mtError, ui::mbOK);
        return false;
    }
}

// Hands out one message per call, so a caller can repeat until false. False means either no
// connection or nothing unread, and m is then untouched. Unlike in EnviarMensagem, database errors
// reach the caller.
bool TDMMensagens::LerProximaMensagem(TMensagemRecebida& m) {
    TIBDatabase* bd = Banco();
    if (!bd || !bd->Connected()) return false;
    TIBSQL q;
    TTransactionGuard guarda(*CriarTransacaoBD(q, bd));
    q.SQL().SetText(SQLMensagens);
    q.ParamByName("USUARIO")->SetAsInteger(Usuario.Codigo);
    q.ExecQuery();
    if (q.Eof()) {
        q.Close();
        guarda.Commit();
        return false;
    }
    m.ID = q.FieldByName("ID")->AsInteger();
    m.Emissor = q.FieldByName("EMISSOR")->AsInteger();
    m.NomeEmissor = q.FieldByName("NOMEEMISSOR")->AsString();
    m.DataHoraEmissao = q.FieldByName("DATAHORAEMISSAO")->AsDateTime();
    m.Mensagem = q.FieldByName("MENSAGEM")->AsString();
    // The fields are copied by now, so the same query can be reused for the update, in the same
    // transaction as the read.
    q.Close();
    // Read before it is shown: a second "novamsg" meanwhile does not show it
    // again.
    q.SQL().SetText("update MENSAGENS set DATAHORAREC = :DATAHORAREC where ID = :ID");
    q.ParamByName("DATAHORAREC")->SetAsDateTime(AgoraLojaPadrao(Banco()));
    q.ParamByName("ID")->SetAsInteger(m.ID);
    q.ExecQuery();
    guarda.Commit();
    return true;
}

// The group is found by its exact description; an unknown one gives an empty list. Should two
// groups share a description, the members of both come back, and someone in both appears twice.
std::vector<int> TDMMensagens::MembrosGrupo(const std::string& descricaoGrupo) {
    std::vector<int> membros;
    TIBSQL q;
    TTransactionGuard guarda(*CriarTransacaoBD(q, Banco()));
    q.SQL().SetText(
        "select FG.FUNCIONARIO from FUNCIONARIO_GRUPO FG\ninner join GRUPOS GR on (GR.CODIGO = FG.GRUPO)\n"
        "where GR.DESCRICAO = :GRUPO\norder by FUNCIONARIO");
    q.ParamByName("GRUPO")->SetAsString(descricaoGrupo);
    q.ExecQuery();
    for (; !q.Eof(); q.Next()) membros.push_back(q.Fields(0)->AsInteger());
    q.Close();
    guarda.Commit();
    return membros;
}

TDMMensagens& DMMensagens() {
    if (!instancia) instancia = new TDMMensagens(&ui::Application());
    return *instancia;
}

bool EnviarMensagem(int destino, const std::string& texto) { return DMMensagens().EnviarMensagem(destino, texto); }

}  // namespace quarv
