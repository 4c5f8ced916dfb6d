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

// The printer set-up dialog: printer and copies of the job; true when a
// printer was chosen and confirmed.
class TFormConfiguraImpressao : public ui::TForm {
public:
    TFormConfiguraImpressao(ui::TComponent* owner, const std::vector<std::string>& impressoras);
    ui::TLabel* lblImpressora;
    ui::TComboBox* cbImpressora;
    ui::TLabel* lblCopias;
    ui::TSpinEdit* seCopias;
    ui::TButton* BtOK;
    ui::TButton* BtCancelar;
};
bool EscolherImpressora(report::TPrintJob& trabalho);

// The system's printer queues (CUPS); tests and other systems may replace it.
using TListaImpressoras = std::function<std::vector<std::string>()>;
void SetListaImpressoras(TListaImpressoras lista);
std::vector<std::string> ListarImpressoras();

}  // namespace quarv
