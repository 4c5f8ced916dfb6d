#pragma once
// The edit lock every lot and shipment module takes on the record it edits:
// a key "entradas.edicao_lote.<ID>" of the own CONFIGURACAO holding the
// editing session, cleaned and re-affirmed through the "sessao" event.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/DadosMCadastro.h"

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

// A window told when the seals or the current record of a lot or shipment
// register change.
class IObservadorLacre {
public:
    virtual ~IObservadorLacre() = default;
    virtual void Atualizar() = 0;
};

// The base of the lot and shipment registers: the record on the program's
// own database, its change log on the business one, the edit lock taken by
// "Alterar" and released by the save or the cancel, the seal rows and their
// links (pending with the record, applied after it), and the observers.
class TDMLacre : public TDMCadastro {
public:
    // Tabela: the link table ("ENTRADA_LACRE", "EMBARQUE_LACRE"); Chave: its
    // owner column ("ENTRADA_ID", "EMBARQUE_ID"), labelled Rotulo.
    // On the own database unless a connection is given.
    TDMLacre(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno, const std::string& Tabela,
             const std::string& Chave,
             const std::string& Rotulo);
    ~TDMLacre() override;

    db::TIBDataSet dstLacre;          // LACRE rows of the record
    db::TIBDataSet dstEntradaLacre;   // link rows joined with LACRE
    // 0 no seal being typed, 1 a new seal, 2 the current seal being changed.
    uint8_t EstadoLacre = 0;

    void DataModuleCreate() override;
    void GetDataSets(TADataSets& DataSets) override;
    // The record (searched for when none is shown) checked by
    // ConferirAlteracao, its lock checked and taken, then put in edit.
    void Alterar() override;
    void AposGravar() override;
    void Desistir(bool Manter = false) override;
    bool Excluir() override;
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    // Writes the owner key into a new link row.
    virtual void AtribuirChaveLacre();

    void NovoLacre();
    void AlterarLacre();
    void CancelarLacre();
    void ConfirmarLacre(int NumeroLacre, int NumeroBigBag);
    void RemoverLacre();
    void SetEstadoLacre(uint8_t Valor);

    // The product search (active products): the chosen one goes into PRODUTO.
    void PesquisarProduto();
    // DESCRICAO of the record's product on the business database.
    std::string DescricaoProduto();

    void AdicionarObservador(IObservadorLacre* Observador);
    void RemoverObservador(IObservadorLacre* Observador);
    void NotificarObservadores();
    // "%7.7d (%7.7d)" of each link row's seal and big bag, joined by one blank.
    std::string TextoLacres();

protected:
    // Refuses the edit of the record shown (read again) by raising.
    virtual void ConferirAlteracao();
    // The lock check before a deletion: false (told) when another station
    // holds the record.
    bool ConferirBloqueioExclusao();
    // The seal rows of the current record read again (closed without one).
    void AbrirLacres();
    void FecharLacres();
    int IdRegistro();

private:
    bool posicionarLacre();
    void prepararLacre();
    std::string chave_;
    std::vector<IObservadorLacre*> observadores_;
    int idBloqueado_ = 0;
    std::unique_ptr<TRegistroBloqueado> bloqueado_;
    TDMCadastro* produtos_ = nullptr;   // the product lookup
};

}  // namespace quarv::vovozez
