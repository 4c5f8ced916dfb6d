/*
 * Looks up a label layout by number and keeps its unit of measure and print type beside the base
 * frame's code and description. Searching, loading the current record and clearing each run the
 * base step first and then lerLayout, so the two cached values follow the chosen record. The
 * default number is read from and written to INI files.
 */
#include "business/products/filtroEtiqueta.h"

#include "business/products/EtiquetasDados.h"
#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "platform/db/Conexao.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TframeFiltroEtiqueta::TframeFiltroEtiqueta(ui::TComponent* AOwner) : TFrameFiltroCampoEstrangeiro(AOwner) {
    SetName("frameFiltroEtiqueta");
    // Created without an owner, so the destructor has to free it.
    FDMEtiquetas = ui::New<TDMEtiquetas>(nullptr, nullptr, true);
    Inicializar("Etiqueta", FDMEtiquetas, "CODIGO", "DESCRICAO", "00000");
    edDescricao->SetReadOnly(true);
}

TframeFiltroEtiqueta::~TframeFiltroEtiqueta() { ui::Free(FDMEtiquetas); }

void TframeFiltroEtiqueta::lerLayout(bool achou) {
    db::TIBDataSet& t = FDMEtiquetas->TabelaPrincipal;
    FMedidas = achou ? t.FieldByName("MEDIDAS")->AsInteger() : 0;
    FTipo = achou ? t.FieldByName("TIPO")->AsString() : std::string();
}

void TframeFiltroEtiqueta::BuscarPorCodigo() {
    TFrameFiltroCampoEstrangeiro::BuscarPorCodigo();
    db::TIBDataSet& t = FDMEtiquetas->TabelaPrincipal;
    // The number is compared too, because an open, non-empty table may stand on another record
    // than the one asked for.
    lerLayout(GetCodigo() != 0 && t.Active() && !t.IsEmpty() &&
              t.FieldByName("CODIGO")->AsInteger() == GetCodigo());
}

void TframeFiltroEtiqueta::CarregarRegistroAtual() {
    TFrameFiltroCampoEstrangeiro::CarregarRegistroAtual();
    db::TIBDataSet& t = FDMEtiquetas->TabelaPrincipal;
    lerLayout(t.Active() && !t.IsEmpty());
}

void TframeFiltroEtiqueta::Limpar() {
    TFrameFiltroCampoEstrangeiro::Limpar();
    lerLayout(false);
}

std::string SecaoEtiquetaBanco() {
    std::string banco;
    // A database file LOJA.FDB gives "LOJA.Etiqueta"; without a database the section is just
    // ".Etiqueta".
    if (db::TIBDatabase* bd = GetBancoDados())
        banco = rtl::ChangeFileExt(rtl::ExtractFileName(db::TConexao::Ler(bd->DatabaseName).Caminho), "");
    return rtl::Format("%s.%s", {banco, std::string("Etiqueta")});
}

void TframeFiltroEtiqueta::CarregarPadrao() {
    int padrao = rtl::TIniFile(ArquivoIniComum()).ReadInteger("Etiquetas", "ModeloPadrao", 0);
    rtl::TIniFile usuario(ArquivoIniUsuario());
    // Each read passes the value found so far as its default, so a missing key keeps the broader
    // setting and the narrowest one present wins.
    padrao = usuario.ReadInteger("Etiquetas", "ModeloPadrao", padrao);
    padrao = usuario.ReadInteger(SecaoEtiquetaBanco(), Name(), padrao);
    SetEtiqueta(padrao);
}

void TframeFiltroEtiqueta::SalvarPadrao() {
    rtl::TIniFile usuario(ArquivoIniUsuario());
    // Only the narrowest key is written, so the broader defaults stay as they are for other frames
    // and databases.
    usuario.WriteInteger(SecaoEtiquetaBanco(), Name(), GetEtiqueta());
    usuario.UpdateFile();
}

}  // namespace quarv
