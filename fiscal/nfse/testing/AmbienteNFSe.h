#pragma once
// TAmbienteNFSe: an NFS-e component for tests, with its files in a fresh
// test folder, the test client certificate, the fake servers' authority and
// a city table of the test's own; the test ABRASF 2.0x provider is
// registered.
#include <memory>
#include <string>
#include <vector>

#include "fiscal/nfse/REZoNFSeX.h"
#include "platform/xml/testing/TestCertificates.h"

namespace quarv::nfse::teste {

class TAmbienteNFSe {
public:
    // Files below the test folder "nfse/<nome>" (emptied first).
    explicit TAmbienteNFSe(const std::string& nome);

    TREZoNFSeX Componente;
    std::string Pasta;

    // The client certificate issued by the test servers' authority (CNPJ
    // 12345678000195), which the servers also trust.
    static const xml::teste::TCertificadoTeste& Certificado();
    void UsarCertificado();
    // That certificate's issuer (CNPJ 12345678000195, registration "123",
    // web-service user "usuario", password "senha", access key "chave").
    void UsarEmitente();
    // The city table text becomes the component's (as the services file
    // IniServicos names), and the municipality is selected.
    void UsarCidade(int codigo, const std::string& tabela);
    // Every file below the folder whose name ends with sufixo (sorted).
    std::vector<std::string> Arquivos(const std::string& sufixo = {}) const;
    // The note's document from the selected provider's writer (its alerts
    // into alertas), and a document read by the provider's reader.
    std::string Escrever(TNFSe& nfse, std::string* alertas = nullptr);
    std::unique_ptr<TNFSe> Ler(const std::string& texto);
};

// Whether xmllint finds the file well-formed.
bool XmlBemFormado(const std::string& arquivo);
// Whether xmllint finds the file valid against the schema file (a published
// schema of the project's copy, read where it lies).
bool XmlValidoNoSchema(const std::string& arquivo, const std::string& schema);
// A request document carried as element text, its markup entities decoded.
std::string DesescaparXml(std::string texto);
// The text between the first "<nome>" (or "<nome " + atributos + ">") and
// the following "</nome>", its entities decoded; "" when absent.
std::string TextoEscapado(const std::string& corpo, const std::string& inicio, const std::string& nome);
// An ABRASF 2.0x RPS of the emitter 12345678000195 (registration "123"),
// series "A", 2 March 2024: a service of 100.00 at 5% of item 01.07,
// "Suporte", in the municipality given.
void PreencherRpsServico(TNFSe& x, const std::string& numero, const std::string& municipio);
// The taker 11222333000181 "Cliente", at "Rua A", 1, "Centro" of the
// municipality and state given, postal code 30130000.
void PreencherTomador(TNFSe& x, const std::string& municipio, const std::string& uf);

}  // namespace quarv::nfse::teste
