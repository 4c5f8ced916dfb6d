// What the issuing of a manifest decides on its row: whether it may still be
// edited, the warning of an edited contingency manifest, and its stored XML
// written to a file.
#include <string>

#include "business/transport/ManifestoDados.h"
#include "platform/db/DB.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

namespace {
// An unissued row, with MDFE_XML null, may be edited, and so may a contingency one (TIPO_EMISSAO
// 2) that has no authorisation protocol; this test serves both the permission and the warning.
// When Alterar really puts the row into edit, the warning is shown and the signed document is
// taken off the row.
bool contingenciaSemAutorizacao(db::TDataSet& m) {
    return m.FieldByName("MDFE_PROTOCOLO_AUTORIZACAO")->IsNull() && m.FieldByName("TIPO_EMISSAO")->AsInteger() == 2;
}
}  // namespace

bool TDMManifesto::PodeAlterar() {
    db::TDataSet& m = TabelaPrincipal;
    return m.FieldByName("MDFE_XML")->IsNull() || contingenciaSemAutorizacao(m);
}

void TDMManifesto::Alterar() {
    TDMCadastro1xNQUARV::Alterar();
    if (TabelaPrincipal.State() == db::TDataSetState::dsEdit) AvisarEdicaoContingencia();
}

void TDMManifesto::AvisarEdicaoContingencia() {
    db::TDataSet& m = TabelaPrincipal;
    db::TField& xml = *m.FieldByName("MDFE_XML");
    if (xml.IsNull() || xml.AsString().empty() || !contingenciaSemAutorizacao(m)) return;
    ui::MessageDlg("ATENÇÃO!\r\n\r\nVocê está alterando um MDF-e emitido em contingência.\r\n"
                   "Caso o transporte acobertado pelo MDF-e já tenha iniciado, apenas as informações que estão "
                   "causando rejeição no envio podem ser corrigidas.\r\n\r\n"
                   "Em caso de dúvidas, clique no botão \"Desistir\" a seguir.",
                   ui::mtWarning, ui::mbOK);
    // With MDFE_XML null again, EmitirEImprimir builds and signs the manifest anew from the
    // corrected data; with the old text left there it would skip the building and print that.
    xml.Clear();
}

void TDMManifesto::SalvarXML(const std::string& Arquivo) {
    db::TDataSet& m = TabelaPrincipal;
    // A row in edit may have had its XML cleared by the warning above, so the file is written in
    // browse state only.
    if (!m.Active() || m.IsEmpty() || m.State() != db::TDataSetState::dsBrowse) return;
    if (m.FieldByName("MDFE_XML")->IsNull()) throw rtl::Exception("MDF-e não foi gerado");
    rtl::WriteFileBytes(Arquivo, m.FieldByName("MDFE_XML")->AsString(), true);
}

}  // namespace quarv
