#pragma once
// A printout of the sale area as the user previews it: the template is read
// from the sources, the preview saved as a PDF (kept as a sample) and its
// text returned.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/RelatorioDados.h"
#include "platform/os/Process.h"
#include "platform/report/Preview.h"
#include "platform/report/Render.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/ScriptedInteraction.h"

namespace quarv::teste {

inline std::string TextoDaPrevia(ui::TScriptedInteraction& dialogs, db::TIBDatabase& bd, const std::string& pasta,
                                 const std::string& amostras, const std::string& nome,
                                 const std::function<void()>& imprimir) {
    TDMRelatorio& r = DMRelatorio();
    r.SetBancoDados(&bd);
    r.ImportarRelatorio(nome, nome, 0, std::string(QUARV_SOURCE_DIR) + "/business/sales/Relatorios/" + nome + ".xml");
    std::string pdf;
    dialogs.ExpectModal("", [&](ui::TCustomForm& f) {
        auto& previa = dynamic_cast<report::TFormVisualizaRelatorio&>(f);
        pdf = pasta + "/" + nome + ".pdf";
        report::SavePdf(previa.Relatorio(), pdf);
        f.SetModalResult(ui::mrOk);
    });
    imprimir();
    if (pdf.empty()) {
        ADD_FAILURE() << nome << ": no preview";
        return {};
    }
    rtl::teste::GuardarAmostraArquivo(amostras, nome + ".pdf", pdf);
    if (os::RunProgram("pdftotext", {"-raw", pdf, pdf + ".txt"}, 20000).ExitCode != 0) {
        ADD_FAILURE() << nome << ": pdftotext failed";
        return {};
    }
    return rtl::ReadFileBytes(pdf + ".txt");
}

}  // namespace quarv::teste
