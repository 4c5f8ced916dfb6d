/*
 * Data module of the expense and revenue register, with static look-ups other screens can call
 * without an instance. The constructor declares the fields and the update statement, and their
 * names have to match the columns GetSQLPrincipal selects. The look-ups run on the connection
 * passed in and hand their lists to the caller as unique_ptr.
 */
#include "registers/DespesaDados.h"

#include "common/Parametro.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "registers/GrupoDados.h"

namespace quarv {

using db::TFieldType;

TDMDespesa::TDMDespesa(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro(AOwner, BancoDados, ModoInterno) {
    SetName("DMDespesa");
    AdicionarCampo(TabelaPrincipal, "DESPESA", TFieldType::ftString, 50, "Despesa", 1, true);
    AdicionarCampo(TabelaPrincipal, "GRUPO", TFieldType::ftString, 50, "Grupo");
    AdicionarCampo(TabelaPrincipal, "DESPESA_OPERACIONAL", TFieldType::ftInteger, 0, "Despesa Operacional");
    AdicionarCampo(TabelaPrincipal, "GRUPO_DRE", TFieldType::ftString, 256, "Grupo DRE");
    AdicionarCampo(TabelaPrincipal, "SUBGRUPO_DRE", TFieldType::ftString, 256, "Sub-grupo DRE");
    // DESPESA is both a written column and the key, so the row is found by the expense's own name,
    // not by a number.
    DefinirSQLAtualizacao(TabelaPrincipal, "DESPESA",
                          {"DESPESA", "GRUPO", "DESPESA_OPERACIONAL", "GRUPO_DRE", "SUBGRUPO_DRE"}, {"DESPESA"});
}

std::string TDMDespesa::GetSQLPrincipal() {
    return "select DESPESA\n, GRUPO\n, DESPESA_OPERACIONAL\n, GRUPO_DRE\n, SUBGRUPO_DRE\nfrom DESPESA";
}

void TDMDespesa::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro::TabelaPrincipalNewRecord(DataSet);
    DataSet.FieldByName("DESPESA_OPERACIONAL")->SetAsInteger(1);
}

std::string TDMDespesa::GrupoDaDespesa(const std::string& Despesa, db::TIBDatabase* BancoDados) {
    std::string grupo;
    // The row callback is the only writer of grupo, so with no matching row it keeps its initial
    // empty value.
    ConsultarLinhas(
        "select GRUPO from DESPESA where DESPESA = :DESPESA",
        [&](db::TIBSQL& q) { q.ParamByName("DESPESA")->SetAsString(Despesa); },
        [&](db::TIBSQL& q) { grupo = q.Fields(0)->AsString(); }, BancoDados);
    return grupo;
}

namespace {
std::unique_ptr<rtl::TStringList> listaDRE(const char* chave, const char* padrao, db::TIBDatabase* bd) {
    std::string texto;
    LerConfiguracao(chave, padrao, false, texto, bd);
    auto lista = std::make_unique<rtl::TStringList>();
    lista->Delimiter = ';';
    lista->QuoteChar = '"';
    // Only ";" splits; without the strict flag spaces would too, and "Custo fixo;Impostos" would
    // give three items instead of two.
    lista->StrictDelimiter = true;
    lista->SetDelimitedText(texto);
    // Inserted after the split because SetDelimitedText replaces the whole content: "A;B" ends as
    // three items, with A at index 1.
    lista->Insert(0, "");
    return lista;
}
}  // namespace

std::unique_ptr<rtl::TStringList> TDMDespesa::ListaGruposDRE(db::TIBDatabase* BancoDados) {
    return listaDRE("dre.grupos", PadraoGruposDRE, BancoDados);
}

std::unique_ptr<rtl::TStringList> TDMDespesa::ListaSubgruposDRE(db::TIBDatabase* BancoDados) {
    return listaDRE("dre.sub_grupos", PadraoSubgruposDRE, BancoDados);
}

std::unique_ptr<rtl::TStringList> TDMDespesa::ListaDespesas(const std::string& Grupo, db::TIBDatabase* BancoDados) {
    // The coalesce is what keeps expenses whose GRUPO is null, since comparing null with :GRUPO is
    // not true in SQL.
    return ListarFiltrando("select distinct DESPESA from DESPESA where (:temGRUPO = 0 or GRUPO = :GRUPO or "
                           "(coalesce(GRUPO, '') = ''))",
                           "temGRUPO", "GRUPO", Grupo, BancoDados);
}

}  // namespace quarv
