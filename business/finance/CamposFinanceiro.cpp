/*
 * Turns a stored year-month text into its edited form and back, asks before several documents are
 * made, and carries field values from one row to others. LerValoresParcela holds the values apart
 * from the dataset, so CopiarValoresParcela can write them after the current row has changed.
 */
#include "business/finance/CamposFinanceiro.h"

#include <algorithm>
#include <string>

#include "platform/db/DB.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

void ConfigurarMesReferencia(db::TField& Campo) {
    Campo.EditMask = "99/9999;0;_";
    Campo.OnGetText = [](db::TField& f, std::string& s, bool) {
        // Stored "202403" shows as "03/2024"; a text of another length is shown unchanged.
        const std::string v = f.AsString();
        s = v.size() == 6 ? v.substr(4, 2) + "/" + v.substr(0, 4) : v;
    };
    Campo.OnSetText = [](db::TField& f, const std::string& texto) {
        std::string d;
        for (char c : texto)
            if (c >= '0' && c <= '9') d += c;
        // Typed 03/2024 leaves the digits 032024, stored as 202403; digits of another length are
        // stored as they are.
        if (d.empty()) f.Clear();
        else f.SetAsString(d.size() == 6 ? d.substr(2, 4) + d.substr(0, 2) : d);
    };
}

void ConfirmarParcelas(int Quantidade) {
    if (ui::MessageDlg(rtl::Format("Serão gerados %d documentos. Confirma?", {Quantidade}), ui::mtConfirmation,
                       ui::mbYesNo, ui::mbNo) != ui::mrYes)
        throw rtl::Exception("Processo interrompido pelo usuário");
}

std::vector<TCampoParcela> LerValoresParcela(db::TDataSet& Tabela, std::initializer_list<const char*> Campos) {
    std::vector<TCampoParcela> valores;
    for (const char* c : Campos) valores.push_back({c, Tabela.FieldByName(c)->AsVariant()});
    return valores;
}

void CopiarValoresParcela(db::TDataSet& Tabela, const std::vector<TCampoParcela>& Valores,
                          std::initializer_list<std::string_view> Codigos,
                          const std::function<void(db::TField&, const rtl::Variant&)>& Definir) {
    for (const TCampoParcela& v : Valores) {
        if (v.Valor.IsNull()) continue;
        const std::string_view nome = v.Campo;
        if (nome == "CENTRO_CUSTO" && v.Valor.AsString().empty()) continue;
        // AsInteger is reached just for fields in Codigos, so free text in the other fields is not
        // converted here.
        if (std::find(Codigos.begin(), Codigos.end(), nome) != Codigos.end() && v.Valor.AsInteger() <= 0) continue;
        Definir(*Tabela.FieldByName(v.Campo), v.Valor);
    }
}

}  // namespace quarv
