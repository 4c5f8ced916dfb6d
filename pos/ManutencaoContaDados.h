#pragma once
// The cash account's day closings: whether the movement of a day is open or
// closed for a responsible person or for the whole account.
#include "platform/rtl/DateTime.h"

namespace db {
class TIBDatabase;
}

namespace quarv::pdv {

enum TSituacaoMovimento { scAberto, scFechado };

// The till of the point of sale's cash movements.
inline constexpr int ContaCaixaPDV = 99999;

class TDMManutencaoConta {
public:
    explicit TDMManutencaoConta(db::TIBDatabase* bd);
    // The latest closed day (no time), 0 when none: of the whole account
    // with `todos`, else of the responsible person.
    rtl::TDateTime UltimoFechamento(int codConta, int responsavel, bool todos);
    // Closed when the person's own cash, or (with verificarCaixaGeral or
    // responsible 0) the whole account, was closed on that day or later.
    TSituacaoMovimento GetSituacao(int codConta, int responsavel, bool verificarCaixaGeral, rtl::TDateTime data);

private:
    db::TIBDatabase* bd_;
};

}  // namespace quarv::pdv
