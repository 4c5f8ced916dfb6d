/*
 * Maintains expense groups and the cost centre tied to each. The code and its description are two
 * editable fields that update each other through their change events, and FDescricaoCentroCusto
 * holds the last accepted description so that this exchange comes to an end. The static queries
 * serve other screens, and LigarClassificacao gives any data set a chain in which the expense
 * fills in the group and the group fills in the cost centre.
 */
#include "registers/GrupoDados.h"

#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "registers/CentroCustoDados.h"
#include "registers/DespesaDados.h"

namespace quarv {

using db::TFieldType;

TDMGrupo::TDMGrupo(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro(AOwner, BancoDados, ModoInterno) {
    SetName("DMGrupo");
    AdicionarCampo(TabelaPrincipal, "GRUPO", TFieldType::ftString, 50, "Grupo", 1, true)->Origin = "GR.GRUPO";
    db::TField* cc = AdicionarCampo(TabelaPrincipal, "CENTRO_CUSTO", TFieldType::ftString, 20, "Centro de Custo");
    cc->Origin = "GR.CENTRO_CUSTO";
    // Validation runs before the value is stored and the change event after it. CENTRO_CUSTOChange
    // relies on that order, as it reads the row the validation has located.
    cc->OnValidate = [this](db::TField& f) { CENTRO_CUSTOValidate(f); };
    cc->OnChange = [this](db::TField& f) { CENTRO_CUSTOChange(f); };
    db::TField* descricao =
        AdicionarCampo(TabelaPrincipal, "DESCRICAO_CCUSTO", TFieldType::ftString, 40, "Descrição do Centro de Custo");
    descricao->Origin = "CC.DESCRICAO";
    descricao->OnChange = [this](db::TField& f) { DESCRICAO_CCUSTOChange(f); };
    // Only the two GRUPO columns are written; the description belongs to CENTRO_CUSTO. The last
    // argument is the main query narrowed to one group, so it brings the joined description along.
    DefinirSQLAtualizacao(TabelaPrincipal, "GRUPO", {"GRUPO", "CENTRO_CUSTO"}, {"GRUPO"},
                          GetSQLPrincipal() + "\nwhere GR.GRUPO = :GRUPO");
}

std::string TDMGrupo::GetSQLPrincipal() {
    return "select GR.GRUPO, GR.CENTRO_CUSTO, CC.DESCRICAO DESCRICAO_CCUSTO\nfrom GRUPO GR\n"
           "left join CENTRO_CUSTO CC on (CC.CODIGO = GR.CENTRO_CUSTO)";
}

void TDMGrupo::DataModuleCreate() {
    TDMCadastro::DataModuleCreate();
    FDMCentroCusto = ui::New<TDMCentroCusto>(this, FBancoDados);
    FDMDespesa = ui::New<TDMDespesa>(this, FBancoDados);
}

void TDMGrupo::AoAlterarBancoDados() {
    TDMCadastro::AoAlterarBancoDados();
    for (TDMCadastro* m : {static_cast<TDMCadastro*>(FDMCentroCusto), static_cast<TDMCadastro*>(FDMDespesa)})
        if (m && m->FBancoDados != FBancoDados) m->SetBancoDados(FBancoDados);
}

void TDMGrupo::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro::TabelaPrincipalNewRecord(DataSet);
    FDescricaoCentroCusto.clear();
}

void TDMGrupo::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro::TabelaPrincipalAfterScroll(DataSet);
    // Remembers the loaded description as the accepted one, against which DESCRICAO_CCUSTOChange
    // compares later typing.
    FDescricaoCentroCusto = DataSet.IsEmpty() ? std::string() : DataSet.FieldByName("DESCRICAO_CCUSTO")->AsString();
}

void TDMGrupo::CENTRO_CUSTOValidate(db::TField& Campo) {
    // An empty code is allowed and means a group without a cost centre; nothing is located, so the
    // look-up table stays on its earlier row.
    if (Campo.IsNull() || Campo.AsString().empty()) return;
    if (!FDMCentroCusto->Localizar("CODIGO", Campo.AsString()))
        throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {Campo.DisplayLabel(), Campo.AsString()}));
}

void TDMGrupo::CENTRO_CUSTOChange(db::TField& Campo) {
    db::TIBDataSet& cc = FDMCentroCusto->TabelaPrincipal;
    // Tested again because, after an empty code, the look-up table may still stand on the previous
    // centre, whose description must not be copied.
    const bool temCentro = !Campo.IsNull() && !Campo.AsString().empty();
    FDescricaoCentroCusto = temCentro && cc.Active() && !cc.IsEmpty() ? cc.FieldByName("DESCRICAO")->AsString()
                                                                      : std::string();
    // This write fires DESCRICAO_CCUSTOChange. The remembered text was set just before, so that
    // handler sees equal texts and returns; in the other order it would start a search of its own.
    TabelaPrincipal.FieldByName("DESCRICAO_CCUSTO")->SetAsString(FDescricaoCentroCusto);
}

// Turns a typed description into a code. If "vend" finds centre 10, "Vendas", writing 10 to
// CENTRO_CUSTO runs its validation and change event, which put the full "Vendas" back here; the
// nested call then stops at the first comparison.
void TDMGrupo::DESCRICAO_CCUSTOChange(db::TField& Campo) {
    const std::string texto = Campo.AsString();
    if (rtl::SameText(texto, FDescricaoCentroCusto)) return;
    if (!texto.empty() && FDMCentroCusto->Localizar("DESCRICAO", texto, 2, true) &&
        !FDMCentroCusto->TabelaPrincipal.IsEmpty()) {
        TabelaPrincipal.FieldByName("CENTRO_CUSTO")->SetAsString(
            FDMCentroCusto->TabelaPrincipal.FieldByName("CODIGO")->AsString());
        return;
    }
    // Empty or unmatched text gives way to the last accepted description, so code and description
    // stay a pair. To remove the centre, the code must be cleared.
    Campo.SetAsString(FDescricaoCentroCusto);
}

void TDMGrupo::PesquisarCentroCusto() {
    if (!EmEdicao()) return;
    if (FDMCentroCusto->Pesquisar(false) && !FDMCentroCusto->TabelaPrincipal.IsEmpty())
        TabelaPrincipal.FieldByName("CENTRO_CUSTO")->SetAsString(
            FDMCentroCusto->TabelaPrincipal.FieldByName("CODIGO")->AsString());
}

// Returns an empty string both for an unknown group and for one without a cost centre.
std::string TDMGrupo::CentroCustoDoGrupo(const std::string& Grupo, db::TIBDatabase* BancoDados) {
    std::string centro;
    ConsultarLinhas(
        "select CENTRO_CUSTO from GRUPO where GRUPO = :GRUPO",
        [&](db::TIBSQL& q) { q.ParamByName("GRUPO")->SetAsString(Grupo); },
        [&](db::TIBSQL& q) { centro = q.Fields(0)->AsString(); }, BancoDados);
    return centro;
}

// When a centre is given, groups without one are listed as well, since they fit anywhere. For
// centre 10 the list has the groups of 10 and the unassigned ones, but not those of 20.
std::unique_ptr<rtl::TStringList> TDMGrupo::ListaGrupos(const std::string& CentroCusto, db::TIBDatabase* BancoDados) {
    return ListarFiltrando("select distinct GRUPO from GRUPO where (:temCCUSTO = 0 or CENTRO_CUSTO = :CCUSTO or "
                           "coalesce(CENTRO_CUSTO, '') = '')",
                           "temCCUSTO", "CCUSTO", CentroCusto, BancoDados);
}

void LigarClassificacao(db::TDataSet& DataSet, const std::string& CampoDespesa, db::TIBDatabase* const& BancoDados,
                        std::function<bool()> Antes) {
    db::TDataSet* ds = &DataSet;
    // Keeps the address of the caller's pointer, so the handlers use whichever database it holds
    // when they run. That variable and the data set must outlive the handlers; a temporary must
    // not be passed.
    db::TIBDatabase* const* bd = &BancoDados;
    auto seguir = [ds, bd, Antes](const char* destino, std::string valor) {
        // An empty result keeps what the user has entered, and an equal value is not written, so
        // it causes no further change event.
        if (!valor.empty() && valor != rtl::Trim(ds->FieldByName(destino)->AsString()))
            ds->FieldByName(destino)->SetAsString(valor);
    };
    // Handlers already set on the two fields run first.
    db::TField& despesa = *DataSet.FieldByName(CampoDespesa);
    despesa.OnChange = [anterior = despesa.OnChange, bd, Antes, seguir](db::TField& f) {
        if (anterior) anterior(f);
        // Antes can hold back the filling, for instance while records are loading; the earlier
        // handler has run by then in any case.
        if (Antes && !Antes()) return;
        // Writing GRUPO fires the handler below, so one change of expense can go on to fill
        // CENTRO_CUSTO as well.
        seguir("GRUPO", TDMDespesa::GrupoDaDespesa(rtl::Trim(f.AsString()), *bd));
    };
    db::TField& grupo = *DataSet.FieldByName("GRUPO");
    grupo.OnChange = [anterior = grupo.OnChange, bd, Antes, seguir](db::TField& f) {
        if (anterior) anterior(f);
        if (Antes && !Antes()) return;
        seguir("CENTRO_CUSTO", TDMGrupo::CentroCustoDoGrupo(rtl::Trim(f.AsString()), *bd));
    };
}

}  // namespace quarv
