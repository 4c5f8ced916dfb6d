// The DACTE and the e-mail of a CT-e: viewing, printing after issue, the
// correction letter's printout and the recipients of the message.
#include <memory>
#include <string>
#include <vector>

#include "business/invoices/issuing/DocumentosFiscais.h"
#include "business/invoices/issuing/NotasFiscaisAcoes.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "platform/db/IBSQL.h"
#include "platform/net/Smtp.h"
#include "fiscal/printouts/ImpressaoDACTEDados.h"
#include "business/transport/ConhecimentoDados.h"
#include "framework/RelatorioDados.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "registers/PessoasDados.h"

namespace quarv {

namespace {

// False for a closed dataset as well as an open one with no rows, so callers can go on to read
// fields of the current record once it returns true.
bool comLinha(db::TDataSet& d) { return d.Active() && !d.IsEmpty(); }

// A column that is absent from the dataset, a null and a blank text all come back as an empty
// string, so callers need only one test.
std::string campoAparado(db::TDataSet& d, const char* campo) {
    db::TField* f = d.FindField(campo);
    return f && !f->IsNull() ? rtl::Trim(f->AsString()) : std::string();
}

// An address as the e-mail check takes it: empty fails; a text holding ";",
// "," or "|" is split at the first of them and each part checked.
bool emailAceito(const std::string& texto) {
    if (texto.empty()) return false;
    // The first separator found is the one used for the whole text: "a;b,c" is split at ";" into
    // "a" and "b,c", and "b,c" then goes to EmailValido in one piece.
    size_t p = texto.find_first_of(";,|");
    if (p == std::string::npos) return EmailValido(texto);
    const char separador = texto[p];
    for (const std::string& parte : rtl::SplitString(texto, std::string(1, separador)))
        if (!EmailValido(rtl::Trim(parte))) return false;
    return true;
}

}  // namespace

// Creates the print module on first use and keeps it in FImpressao, so later calls of the methods
// below share one instance bound to FBancoDados.
TImpressaoDACTE& TDMConhecimento::ModuloImpressao() {
    if (!FImpressao) FImpressao = std::make_shared<TImpressaoDACTE>(FBancoDados);
    return *FImpressao;
}

// Takes one of two paths: with an XML the DACTE is shown from the record's ID, without one the
// CT-e is generated first and shown after a warning. No row, or a model other than 57 or 67, ends
// the call silently.
void TDMConhecimento::VisualizarDACTE() {
    if (!comLinha(TabelaPrincipal)) return;
    const std::string modelo = campoAparado(TabelaPrincipal, "MODELO");
    if (modelo != "57" && modelo != "67") return;
    bool ok = true;
    const cte::TModeloCTe m = cte::StrToModeloCTe(ok, modelo);
    // Set before the branch below, so the model is already in the configuration when GerarCTe
    // runs. A failed conversion falls back to moCTe.
    FCTe->Configuracoes().Geral().SetModeloDF(ok ? m : cte::moCTe);
    if (!SemXML()) {
        ModuloImpressao().Visualizar(TabelaPrincipal.FieldByName("ID")->AsInteger());
        return;
    }
    ui::MessageDlg("ATENÇÃO!\r\n\r\nCT-e sem autorização de uso pela SEFAZ. Não consta protocolo de autorização de "
                   "uso.\r\n\r\nA visualização do DACTE será exibida estritamente para conferência.",
                   ui::mtWarning, ui::mbOK);
    // Must come before the print call, which works from the FCTe object and not from an ID.
    GerarCTe();
    ModuloImpressao().ImprimirConhecimento(*FCTe, false);
}

void TDMConhecimento::ImprimirDACTEAutorizado() {
    if (!comLinha(TabelaPrincipal)) return;
    ModuloImpressao().Imprimir(TabelaPrincipal.FieldByName("ID")->AsInteger(), true);
}

// With no current record it returns quietly, but a missing XML or a missing letter raises an
// exception.
void TDMConhecimento::ImprimirCartaCorrecao() {
    if (!comLinha(TabelaPrincipal)) return;
    if (SemXML()) throw rtl::Exception("CTE não foi gerado");
    if (!dstCC.Active()) dstCC.Open();
    // Moves to the last row in the dataset's own order; that row alone is tested for CC_XML and
    // supplies the NUMERO to print.
    dstCC.Last();
    if (dstCC.IsEmpty() || dstCC.FieldByName("CC_XML")->IsNull())
        throw rtl::Exception("Carta de Correção não foi gerada");
    ModuloImpressao().ImprimirCCe(TabelaPrincipal.FieldByName("ID")->AsInteger(),
                                  dstCC.FieldByName("NUMERO")->AsInteger());
}

// Gathers into one text, first the addresses held on the CT-e itself, then those from the people
// register. Codes that are absent, null, zero or negative are skipped.
std::string TDMConhecimento::EmailsCTe() {
    std::string r;
    for (const char* c : {"EMAIL_TOMADOR", "EMAIL_EXPEDIDOR", "EMAIL_RECEBEDOR", "EMAIL_DESTINATARIO", "EMAIL_REMETENTE"})
        AdicionarEmail(r, campoAparado(TabelaPrincipal, c));
    // The people register's addresses (and the additional ones, with the
    // setting) of the recipient and the sender.
    for (const char* c : {"CODIGO_DESTINATARIO", "CODIGO_REMETENTE"}) {
        db::TField* f = TabelaPrincipal.FindField(c);
        if (f && !f->IsNull() && f->AsInteger() > 0)
            AdicionarEmail(r, TDMPessoas::EmailsDestinatario(f->AsInteger(), FBancoDados));
    }
    return r;
}

// Starts from the EmailsCTe result and appends the register address of further parties, then that
// of each vehicle's owner.
std::string TDMConhecimento::EmailsEnvolvidos() {
    std::string r = EmailsCTe();
    // The where text is joined into the SQL, so pass only fixed conditions that contain :V; the
    // value itself travels as a parameter. No row found, or a null EMAIL, gives an empty string.
    auto pessoa = [&](const char* where, const std::string& valor) {
        return NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
            q.SQL().SetText(std::string("select first 1 EMAIL from PESSOAS where ") + where);
            q.ParamByName("V")->SetAsString(valor);
            q.ExecQuery();
            return q.Eof() || q.Fields(0)->IsNull() ? std::string() : rtl::Trim(q.Fields(0)->AsString());
        });
    };
    for (const char* c : {"CODIGO_REMETENTE", "CODIGO_TOMADOR", "CODIGO_ENTREGA", "CODIGO_COLETA"}) {
        db::TField* f = TabelaPrincipal.FindField(c);
        if (f && !f->IsNull() && f->AsInteger() > 0) AdicionarEmail(r, pessoa("CODIGO = :V", f->AsString()));
    }
    AbrirVeiculos();
    // Walks the dataset itself, so its cursor is left at the end. Vehicles without an owner
    // document are passed over.
    for (dstVeiculos.First(); !dstVeiculos.Eof(); dstVeiculos.Next()) {
        const std::string doc = campoAparado(dstVeiculos, "PROP_CPFCNPJ");
        if (!doc.empty()) AdicionarEmail(r, pessoa("CPF_CNPJ = :V", doc));
    }
    return r;
}

// Holds one element when an accountant address is configured, otherwise none.
std::vector<std::string> TDMConhecimento::EmailsCopia() {
    std::vector<std::string> r;
    if (const std::string contador = EmailContabilistaDFe(FBancoDados); !contador.empty()) r.push_back(contador);
    return r;
}

// Stops at the first address refused and names it in the exception. An empty principal fails,
// while an empty list of copies passes.
void TDMConhecimento::ValidarEmails(const std::string& Principal, const std::vector<std::string>& Copias) {
    if (!emailAceito(Principal)) throw rtl::Exception(rtl::Format("E-mail '%s' inválido", {Principal}));
    for (const std::string& c : Copias)
        if (!emailAceito(c)) throw rtl::Exception(rtl::Format("E-mail '%s' inválido", {c}));
}

void TDMConhecimento::EnviarEmail(const std::string& Destinos) {
    // A record being edited or inserted is ignored without a message; only the browse state goes
    // on.
    if (!comLinha(TabelaPrincipal) || TabelaPrincipal.State() != db::TDataSetState::dsBrowse) return;
    if (SemXML()) throw rtl::Exception("CT-e não foi gerado");
    std::vector<std::string> copias = EmailsCopia();
    net::TDestinatarios destinos = net::SepararDestinatarios(Destinos);
    const std::string principal = destinos.Principal;
    // The accountant's copy stays first, followed by the copies separated out of Destinos: one
    // plus two gives three entries in cc.
    copias.insert(copias.end(), destinos.Copias.begin(), destinos.Copias.end());
    // Runs before anything is sent, so a single bad copy stops the message for all recipients.
    ValidarEmails(principal, copias);
    rtl::TStringList cc;
    for (const std::string& c : copias) cc.Add(c);
    ModuloImpressao().EnviarEmail(TabelaPrincipal.FieldByName("ID")->AsInteger(), principal, cc);
}

}  // namespace quarv
