#pragma once
// The providers built in this folder, made known to the provider manager.

namespace quarv::nfse {

// Registers the class of every provider of this folder (and the city table)
// with the provider manager; calling it again does nothing more.
void RegistrarProvedoresNFSe();

}  // namespace quarv::nfse
