/*
 * Works on the caller's datasets and fields and keeps no state of its own. The period functions
 * turn a typed month into dates and read the detail rows again for one ID. The name functions form
 * an exchange: a code is looked up to give its name, and a typed name goes through a register's
 * search to give a code.
 */
#include "business/declarations/ApuracaoMensal.h"

#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/DadosMCadastro.h"
#include "platform/db/IBCustomDataSet.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

bool DefinirPeriodoMes(db::TDataSet& t, const int* Mes, const int* Ano) {
    db::TField* fm = t.FieldByName("MES");
    db::TField* fa = t.FieldByName("ANO");
    if ((!Mes && fm->IsNull()) || (!Ano && fa->IsNull())) return false;
    const int mes = Mes ? *Mes : fm->AsInteger(), ano = Ano ? *Ano : fa->AsInteger();
    if (mes < 1 || mes > 12 || ano < 1900) return false;
    t.FieldByName("DATA_INICIAL")->SetAsDateTime(rtl::EncodeDate(ano, mes, 1));
    // The day count depends on the year too: month 2 of 2024 ends on day 29, of 2025 on day 28.
    t.FieldByName("DATA_FINAL")->SetAsDateTime(rtl::EncodeDate(ano, mes, rtl::DaysInAMonth(ano, mes)));
    return true;
}

void ReabrirDetalhesApuracao(int ID, std::initializer_list<db::TIBDataSet*> Detalhes) {
    for (db::TIBDataSet* d : Detalhes) {
        d->Close();
        d->ParamByName("ID")->SetAsInteger(ID);
        d->Open();
    }
}

std::string NomePessoaDoCampo(const db::TField& Codigo, db::TIBDatabase* BancoDados) {
    if (Codigo.IsNull()) return {};
    bool achou = false;
    std::string nome;
    ConsultarLinhas(
        "select NOME_RAZAOSOCIAL from PESSOAS where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Codigo.AsInteger()); },
        [&](db::TIBSQL& q) {
            // Tells a person registered with an empty name from a code that matched no row, which
            // raises the error below.
            achou = true;
            nome = q.Fields(0)->AsString();
        },
        BancoDados);
    if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {Codigo.DisplayLabel(), Codigo.AsString()}));
    return nome;
}

void DescricaoDigitada(db::TField& Campo, const std::string& Lembrada, db::TField& Codigo,
                       const std::function<std::unique_ptr<TDMCadastro>()>& Modulo, const char* Coluna) {
    const std::string texto = rtl::Trim(Campo.AsString());
    // Text equal to the remembered name means nothing new was typed, so no search opens and the
    // code stays as it is.
    if (rtl::SameText(texto, rtl::Trim(Lembrada))) return;
    if (!texto.empty()) {
        std::unique_ptr<TDMCadastro> m = Modulo();
        if (m->Localizar(Coluna, texto, 2, true) && ModuloTemRegistro(m.get())) {
            Codigo.SetAsVariant(m->TabelaPrincipal.FieldByName("CODIGO")->AsVariant());
            return;
        }
    }
    AtribuirCalculado(Campo, rtl::Variant(Lembrada));
}

void GravarDigitoDaLista(db::TField& Campo, const std::string& Texto) {
    const std::string t = rtl::Trim(Texto);
    // "0 - Ajuste a débito" is stored as 0: one digit is read, so the codes of such a list must
    // stay below 10.
    if (t.empty()) Campo.Clear();
    else Campo.SetAsInteger(rtl::StrToIntDef(t.substr(0, 1), 0));
}

}  // namespace quarv
