#pragma once
// The edit lock every lot and shipment module takes on the record it edits:
// a key "entradas.edicao_lote.<ID>" of the own CONFIGURACAO holding the
// editing session, cleaned and re-affirmed through the "sessao" event.
#include <functional>
#include <string>

namespace quarv::vovozez {

inline constexpr const char* MsgRegistroEmEdicao = "Registro em edição por outro usuário";

std::string ChaveBloqueio(int id);
// Writes the key with this session's identifier.
void BloquearRegistro(int id);
// Deletes the key; a failure is only logged.
void DesbloquearRegistro(int id);
// Deletes the key, posts "sessao", waits 200 ms (the loop running) and
// reads the key again: held by another session raises MsgRegistroEmEdicao.
void VerificarBloqueio(int id);

// The seals of a lot: "%7.7d (%7.7d)" of seal and big-bag number, joined by
// one blank, in the order of the links.
std::string TextoLacres(int entradaId);

// The records this station holds in edit, written again on "sessao".
class TRegistroBloqueado {
public:
    explicit TRegistroBloqueado(std::function<int()> idEmEdicao);
    ~TRegistroBloqueado();
    TRegistroBloqueado(const TRegistroBloqueado&) = delete;
    TRegistroBloqueado& operator=(const TRegistroBloqueado&) = delete;
    // The ID in edit (0: none).
    int IdEmEdicao() const { return id_(); }

private:
    std::function<int()> id_;
};
// Called by the data module on "sessao": every held record rewrites its lock.
void ReafirmarBloqueios();

}  // namespace quarv::vovozez
