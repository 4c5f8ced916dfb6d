#pragma once
// The program's preview window for prepared reports, as every older layout
// shows it: the window of the report layer with the e-mail through e-mail
// account 2 and the printer set-up of this program.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/Preview.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

// A preview of the pages (not shown yet), wired to e-mail and printer set-up;
// bd is the connection the e-mail account is read from (null: the main one).
report::TFormVisualizaRelatorio* NovaVisualizacao(ui::TComponent* owner,
                                                  std::shared_ptr<const report::TPreparedReport> relatorio,
                                                  db::TIBDatabase* bd = nullptr);

// The preview's e-mail: recipients asked, validated and confirmed as by the
// report store, the password of e-mail account 2 (asked when empty; nothing
// sent when still empty), subject = the report title, the pages attached as
// a PDF named after the title (characters a file name cannot hold become
// "_"). The PDF is made in memory. True when sent.
bool EnviarVisualizacaoPorEmail(const report::TPreparedReport& relatorio, db::TIBDatabase* bd = nullptr);

// The printer set-up dialog: printer, copies and their collation, page
// range, tray, colour, quality and two-sided printing of the job.
class TFormConfiguraImpressao : public ui::TForm {
public:
    TFormConfiguraImpressao(ui::TComponent* owner, const std::vector<std::string>& impressoras);
    ui::TLabel* lblImpressora;
    ui::TComboBox* cbImpressora;
    ui::TLabel* lblCopias;
    ui::TSpinEdit* seCopias;
    ui::TCheckBox* cbAgrupar;
    ui::TGroupBox* gbPaginas;
    ui::TRadioButton* rbTodas;
    ui::TRadioButton* rbPaginas;
    ui::TSpinEdit* sePaginaInicial;
    ui::TLabel* lblAte;
    ui::TSpinEdit* sePaginaFinal;
    ui::TLabel* lblBandeja;
    ui::TComboBox* cbBandeja;
    ui::TLabel* lblCor;
    ui::TComboBox* cbCor;
    ui::TLabel* lblQualidade;
    ui::TComboBox* cbQualidade;
    ui::TLabel* lblFrenteVerso;
    ui::TComboBox* cbFrenteVerso;
    ui::TButton* BtOK;
    ui::TButton* BtCancelar;
    // The job's choices shown; the ones made read into the job (a page range
    // outside the report's pages, when they are known, is refused with a
    // message and leaves the job as it was: false).
    void Mostrar(const report::TPrintJob& trabalho);
    bool Ler(report::TPrintJob& trabalho, int paginas) const;
};
// The dialog over the job; true when a printer was chosen and confirmed.
// paginas: the pages of the report (0: not known yet).
bool EscolherImpressora(report::TPrintJob& trabalho, int paginas = 0);

// The system's printer queues (CUPS); tests and other systems may replace it.
using TListaImpressoras = std::function<std::vector<std::string>()>;
void SetListaImpressoras(TListaImpressoras lista);
std::vector<std::string> ListarImpressoras();

}  // namespace quarv
