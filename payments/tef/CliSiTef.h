#pragma once
// The CliSiTef client library and its provider. The library (outside the
// system) runs the card dialogue with the pin pad and the server; the binding
// finds it, resolves its eleven exported functions by name and translates its
// status codes. The provider configures it for the terminal and speaks to the
// pin pad; the card transactions themselves are not available in this
// version. It is one of the TEF component's providers.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "payments/tef/TEFDClass.h"
#include "platform/os/Biblioteca.h"

namespace quarv::tef {

class TREZoTEFCliSiTefAPI {
public:
    static constexpr const char* NomeBiblioteca = "CliSiTef32I.dll";
    TREZoTEFCliSiTefAPI();
    ~TREZoTEFCliSiTefAPI();

    // Folder of the library; empty: the program's folder when the file is
    // there, else the system's search.
    std::string PathDLL;
    // Loads the library and every export; a missing library or export
    // raises "Erro ao carregar a função:<export> de: CliSiTef32I.dll".
    bool Inicializada() const { return inicializada_; }
    void SetInicializada(bool valor);
    // The name the library is opened by.
    std::string NomeCompleto() const;

    int32_t ConfiguraIntSiTefInterativo(const std::string& pEnderecoIP, const std::string& pCodigoLoja,
                                        const std::string& pNumeroTerminal, int16_t ConfiguraResultado,
                                        const std::string& pParametrosAdicionais);
    int32_t DefineMensagemPermanentePinPad(const std::string& Mensagem);
    bool VerificaPresencaPinPad();

    static std::string TraduzirErroInicializacao(int32_t Sts);
    static std::string TraduzirErroTransacao(int32_t Sts);

private:
    void Carregar();
    void Descarregar();
    os::TBibliotecaDinamica biblioteca_;
    std::vector<void*> enderecos_;
    bool inicializada_ = false;
};

// The provider's menu and field events (the host's operator prompts).
using TREZoTEFCliSiTefExibeMenu = std::function<void(const std::string& Titulo, const std::vector<std::string>& Opcoes,
                                                     int& ItemSelecionado, bool& VoltarMenu)>;
using TREZoTEFCliSiTefObtemCampo =
    std::function<void(const std::string& Titulo, int TamanhoMinimo, int TamanhoMaximo, int TipoCampo,
                       std::string& Resposta, bool& Digitado, bool& VoltarMenu)>;

class TREZoTEFDCliSiTef : public TREZoTEFDClass {
public:
    explicit TREZoTEFDCliSiTef(TREZoTEFD& dono);

    std::string EnderecoIP;
    std::string CodigoLoja;
    std::string NumeroTerminal;
    std::string Operador;
    int PortaPinPad = 0;
    int OperacaoCRT = 0;
    std::string Restricoes;
    std::string CNPJEstabelecimento;
    std::string CNPJSoftwareHouse;
    // "Name=value" lines passed to the library at configuration.
    std::vector<std::string> ParametrosAdicionais;
    TREZoTEFCliSiTefExibeMenu OnExibeMenu;
    TREZoTEFCliSiTefObtemCampo OnObtemCampo;
    TREZoTEFCliSiTefAPI& API() { return api_; }

    void Inicializar() override;
    void DesInicializar() override;
    void ExibirMensagemPinPad(const std::string& MsgPinPad) override;
    // The card dialogue is not in this version.
    void IniciarRequisicao(const std::string& AHeader, int ID = 0) override;
    void AtivarGP() override;
    // The parameter text of the configuration ("[a=1;b=2];[ParmsClient=...]").
    std::string TextoParametros() const;

private:
    bool RegraAutomacaoCielo() const;
    TREZoTEFCliSiTefAPI api_;
};

}  // namespace quarv::tef
