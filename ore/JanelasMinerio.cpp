#include "ore/JanelasMinerio.h"

#include "ore/UnitDados.h"
#include "platform/db/IBSQL.h"

namespace quarv::vovozez {

int ListarRegistros(ui::TStringGrid* Grade, std::vector<int>& Ids, const std::string& Sql,
                    const std::function<std::vector<std::string>(db::TIBSQL&)>& Celulas, int Atual) {
    db::TIBDatabase& bd = BancoDados();
    auto tr = CriarTransacaoQuarv(bd);
    db::TIBSQL q(&bd, tr.get());
    q.SQL().SetText(Sql);
    Ids.clear();
    Grade->ClearBody();
    int linha = 1;
    for (q.ExecQuery(); !q.Eof(); q.Next(), ++linha) {
        Grade->SetRowCount(linha + 1);
        Ids.push_back(q.Fields(0)->AsInteger());
        const std::vector<std::string> celulas = Celulas(q);
        for (size_t c = 0; c < celulas.size(); ++c) Grade->SetCells(static_cast<int>(c), linha, celulas[c]);
    }
    q.Close();
    tr->Commit();
    if (Ids.empty()) return 0;
    size_t k = 0;
    while (k < Ids.size() && Ids[k] != Atual) ++k;
    if (k == Ids.size()) k = 0;
    Grade->SetRow(static_cast<int>(k) + 1);
    return Ids[k];
}

}  // namespace quarv::vovozez
