#pragma once
// The weighing of a lot: it comes into being here in situation "Pesado"
// with its date, member, product, wet weight, recipient and seals, numbered
// from the lot generator or by hand; it stays editable here while weighed.
#include <functional>
#include <string>
#include <vector>

#include "ore/EntradaVovozezDados.h"

namespace db {
class TIBDatabase;
}

namespace quarv::vovozez {

inline constexpr const char* MsgLoteAnalisado = "Alteração não permitida: lote já analisado";
inline constexpr const char* MsgOperacaoCancelada = "Operação cancelada pelo usuário";

// A seal of the lot: its number and the big bag it closes (Id 0 while new).
struct TLacre {
    int Id = 0;
    int NumeroLacre = 0;
    int NumeroBigBag = 0;
};

// A member ("COOPERADOS") or client ("CLIENTES") by code, or by the first
// name that contains the text, among those the lookups offer: active people,
// and clients neither in situation 'N' nor without address and city.
bool LocalizarPessoa(db::TIBDatabase& bd, const char* tabela, int codigo, const std::string& nome, int& achado,
                     std::string& nomeAchado);

class TDMPesagem {
public:
    explicit TDMPesagem(db::TIBDatabase* dados = nullptr, db::TIBDatabase* quarv = nullptr);
    ~TDMPesagem();

    TLote Lote;
    std::vector<TLacre> Lacres;
    int CodigoUsuario = 0;
    bool EmEdicao() const { return emEdicao_; }
    bool Inserindo() const { return inserindo_; }
    // The mode of the business database's "vovozez.numeracao_lote_manual".
    bool NumeracaoManual();
    // Asked when the weighing date is before today (No preselected).
    std::function<bool(const std::string& pergunta)> ConfirmarData;

    // A weighed lot with its seals; false for any other.
    bool Abrir(int id);
    // A new lot: today, weight 0, the program's product, the number to come
    // (a preview) in automatic numbering.
    void Novo();
    // Refuses a lot no longer weighed; takes the edit lock.
    void Alterar();
    void Desistir();
    // The lot and its seals in one transaction; a new lot takes its number
    // from the generator then (automatic numbering).
    void Gravar();
    // The lot with its seals.
    void Excluir();

    void SetData(rtl::TDateTime data);
    void SetCooperado(int codigo);
    // A part of a name selects the first member it matches (by name);
    // matching nobody changes nothing.
    void SetNomeCooperado(const std::string& nome);
    void SetDestinatario(int codigo);
    void SetNomeDestinatario(const std::string& nome);
    void SetProduto(const std::string& codigo);
    std::string DescricaoProduto();

private:
    void lerLacres();
    db::TIBDatabase& dados_;
    db::TIBDatabase& quarv_;
    bool emEdicao_ = false, inserindo_ = false;
};

}  // namespace quarv::vovozez
