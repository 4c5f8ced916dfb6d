#pragma once
// The documents offered for printing once an operation (a sale, an order)
// is concluded: proof of sale, collection statement, trade bills, booklet,
// boletos, promissory notes, contract, prescriptions, fiscal notes and a
// receipt. Each kind keeps two per-user preferences in the INI section
// "Comprovante", under its class name: whether it is printed (key = the
// class name) and its place in the print list ("Posicao" + the class
// name); the machine-wide INI gives the defaults of users who have none.
// The class names are part of that stored format and keep their form.
#include <string>

namespace quarv {

class TDocumento {
public:
    TDocumento() = default;
    virtual ~TDocumento() = default;
    TDocumento(const TDocumento&) = delete;
    TDocumento& operator=(const TDocumento&) = delete;

    // The kind's class name, as stored ("TComprovante", "TReciboEntrada"...).
    virtual std::string NomeClasse() const = 0;
    // Reads the print flag (per user, then machine-wide, then false). Each
    // kind's maker calls it once the object exists.
    void Carregar();

    // Prints the documents of this kind for the operation Numero (preview
    // when Visualizar). The base stores the flag and flushes the file; each
    // kind calls it first and then prints only while the flag is set.
    virtual void Imprimir(int Numero, bool Visualizar);

    bool GetImprimir() const { return FImprimir; }
    // Stores nothing: only Imprimir does.
    void SetImprimir(bool Value) { FImprimir = Value; }
    // The stored place in the list (0 when none), and its writing, at once.
    int GetPosicao() const;
    void SetPosicao(int Value);

protected:
    bool FImprimir = false;
};

// A kind whose printout this version does not have: listed, and when it is
// ticked its printing says so ("Esta tela não está disponível nesta
// versão."); the flag is stored like any other's.
class TDocumentoIndisponivel : public TDocumento {
public:
    explicit TDocumentoIndisponivel(std::string NomeClasse) : FNome(std::move(NomeClasse)) {}
    std::string NomeClasse() const override { return FNome; }
    void Imprimir(int Numero, bool Visualizar) override;

private:
    std::string FNome;
};

// The kind that prints nothing and stores nothing (the receipt of an
// operation that has none).
class TReciboNulo : public TDocumento {
public:
    std::string NomeClasse() const override { return "TReciboNulo"; }
    void Imprimir(int, bool) override {}
};

}  // namespace quarv
