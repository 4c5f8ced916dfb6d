/*
 * Loads a template into a report and takes prepared pages to a preview, a printer or a PDF file.
 * CarregarModelo works on the report before its pages exist; VisualizarOuImprimir and GravarPDF
 * take pages that are already prepared, and GravarPDF gets its bytes from RenderizarPDF. The
 * functions keep no state of their own: printer, copies, names and folder come from the printout
 * object, and ArquivoPDF is the one field written back to it.
 */
#include "fiscal/printouts/SaidaImpressao.h"

#include <memory>

#include "fiscal/dfe/REZoDFeReport.h"
#include "platform/report/Pages.h"
#include "platform/report/Preview.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::impressao {

void CarregarModelo(report::TReport& r, const std::string& valor, const std::string& qual,
                    const std::function<void(const std::string&)>& falha) {
    std::string nome = rtl::Trim(valor);
    // falha has to throw. Nothing returns after this call or the one for a missing file, so a
    // callback that came back would let loading go on.
    if (nome.empty()) falha("Caminho do arquivo de impressão do " + qual + " não assinalado.");
    // Copy counts from 1: "modelo.fr3" has 10 characters, is read from position 7 and gives
    // ".fr3".
    if (rtl::UpperCase(rtl::Copy(nome, rtl::Length(nome) - 3, 4)) != ".FR3") {
        r.LoadFromString(valor);
        return;
    }
    std::string caminho = rtl::StringReplace(nome, "\\", "/", rtl::rfReplaceAll);
    if (!rtl::FileExists(caminho))
        falha(rtl::Format("Caminho do arquivo de impressão do %s \"%s\" inválido.", {qual, valor}));
    r.LoadFromFile(caminho);
}

void VisualizarOuImprimir(const TREZoDFeReport& impressao, const report::TPreparedReport& paginas,
                          report::TSpooler* spooler,
                          const std::function<void(report::TFormVisualizaRelatorio&)>& mostrar) {
    report::TPrintJob job;
    job.Printer = impressao.Impressora;
    job.Copies = impressao.NumCopias() < 1 ? 1 : impressao.NumCopias();
    job.Title = impressao.NomeDocumento().empty() ? paginas.Title : impressao.NomeDocumento();
    if (impressao.MostraPreview) {
        // The form gets its own copy of the pages and is deleted once mostrar returns, so a
        // callback must not keep the reference.
        auto copia = std::make_shared<report::TPreparedReport>(paginas);
        auto* f = ui::New<report::TFormVisualizaRelatorio>(nullptr, copia);
        f->Trabalho = job;
        f->Spooler = spooler;
        if (mostrar) mostrar(*f);
        else f->ShowModal();
        delete f;
        return;
    }
    report::PrintReport(paginas, job, spooler ? *spooler : report::DefaultSpooler());
}

std::string RenderizarPDF(const TREZoDFeReport& impressao, const report::TPreparedReport& paginas,
                          const std::string& titulo) {
    report::TPdfInfo info;
    info.Author = info.Creator = info.Producer = impressao.Sistema;
    info.Title = info.Subject = info.Keywords = titulo;
    return report::RenderPdf(paginas, info);
}

void GravarPDF(TREZoDFeReport& impressao, const report::TPreparedReport& paginas, const std::string& titulo,
               const std::string& padrao) {
    std::string nome = rtl::Trim(impressao.NomeDocumento());
    std::string pasta = rtl::Trim(impressao.PathPDF());
    if (!pasta.empty() && pasta.back() != '/' && pasta.back() != '\\') pasta += "/";
    // No extension is added: folder "C:\Notas" with name "a.pdf" gives "C:/Notas/a.pdf".
    const std::string arquivo =
        rtl::StringReplace(pasta + (nome.empty() ? padrao : nome), "\\", "/", rtl::rfReplaceAll);
    impressao.ArquivoPDF = arquivo;
    // Rendering comes before the folder is created, so a failed render leaves neither folder nor
    // file.
    std::string pdf = RenderizarPDF(impressao, paginas, titulo);
    std::string dir = rtl::ExtractFilePath(arquivo);
    if (!dir.empty()) rtl::ForceDirectories(dir);
    rtl::WriteFileBytes(arquivo, pdf, true);
}

}  // namespace quarv::impressao
